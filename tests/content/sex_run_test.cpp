// A whole run of "Sexualität" on the headless backend, every question
// answered at the question screen, for a woman and for a man, then the report
// from the stored run with the real texts: ERGEBNIS.TXT has a section with
// text for each of the fourteen reported sub-areas, and the summary with a
// block for each.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "analyse/common/menu_numbers.h"
#include "analyse/evaluation/reports.h"
#include "analyse/evaluation/result_file.h"
#include "analyse/persons/records.h"
#include "analyse/persons/results_file.h"
#include "analyse/testrun/answer_sets.h"
#include "analyse/testrun/key_stream.h"
#include "analyse/testrun/questionnaire_files.h"
#include "analyse/testrun/questionnaire_run.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "tests/support/session.h"
#include "tests/support/temp_dir.h"
#include "tools/zordata/questionnaire_files.h"
#include "tools/zordata/questionnaire_source.h"
#include "tools/zordata/report_source.h"
#include "ui/frames.h"
#include "ui/menu.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace zor {
namespace {

using platform::headless::HeadlessBackend;
using testing::TempDir;

const std::string kData = ZOR_DATA_DIR;
// Position in the test menu, number given to WriteReport and TestNo of the stored run in one, so
// it must match the place of the test in TestTable.
constexpr int kSex = 2;
// The highest question number. RunTheWholeTest expects the script to end on it, and the test
// compares that many stored answers.
constexpr int kQuestions = 153;

zordata::TestSource LoadQuestions() {
  const std::string path = kData + "/tests/sex.yaml";
  zordata::TestSource test;
  std::ostringstream messages;
  zordata::Diagnostics diag(path, messages);
  // A failed read does not end the test here, because a function with a return value cannot use
  // ASSERT; the messages gathered by diag show what was wrong.
  EXPECT_TRUE(zordata::ReadTestSource(path, test, diag)) << messages.str();
  return test;
}

// SEX.F/.A and SEX.I/.W compiled from the sources into the current directory.
void WriteCompiledFiles(const zordata::TestSource& test) {
  std::string f, a;
  zordata::EncodeTestFiles(test, f, a);
  TempDir::WriteFile("SEX.F", f);
  TempDir::WriteFile("SEX.A", a);
  const std::string path = kData + "/reports/sex.yaml";
  zordata::ReportSource report;
  std::ostringstream messages;
  zordata::Diagnostics diag(path, messages);
  // ASSERT leaves only this helper, not the test that called it. SEX.F and SEX.A are written by
  // then, SEX.I and SEX.W are not.
  ASSERT_TRUE(zordata::ReadReportSource(path, report, diag)) << messages.str();
  std::string i, w;
  zordata::EncodeReportFiles(report, i, w);
  TempDir::WriteFile("SEX.I", i);
  TempDir::WriteFile("SEX.W", w);
}

// Name and first name must fit the full name that ReportLines builds for the same sex, "Keller
// Jonas" or "Lindner Eva".
persons::PersonRecord Person(bool male) {
  persons::PersonRecord p;
  p.Name = male ? "Keller" : "Lindner";
  p.Vorname = male ? "Jonas" : "Eva";
  p.BirthDay = 3;
  p.BirthMonth = 9;
  p.BirthYear = 1968;
  p.Male = male;
  p.PersonId = 1;
  return p;
}

// Answer key 1..5 for question q: a spread pattern, not one answer for all.
int KeyOf(int q) { return (q * 3) % 5 + 1; }

// The question screen of number q, drawn and waiting for its answer.
HeadlessBackend& Ready(HeadlessBackend& s, int q) {
  // With the colon in the text, "Nummer 1:" does not match the screen of question 15 or 153.
  const std::string head = "Frage/Aussage Nummer " + std::to_string(q) + ":";
  // The number alone is not enough: the step also waits for the mouse cursor, the sign that the
  // screen is finished and takes input. The text is captured by value because the check runs after
  // this function has returned.
  return s.Expect([&s, head] { return s.Row(2).find(head) != std::string::npos && s.MouseCursorVisible(); },
                  "question " + std::to_string(q));
}

// First the whole dialogue is laid down as a script, then RunSession starts the program against
// it. A question that the run left out would leave the script waiting for its number, so this also
// shows that every question is asked in file order.
persons::ResultRecord RunTheWholeTest(const zordata::TestSource& test) {
  HeadlessBackend s;
  s.ExpectText("Verzeichnete Testpersonen").Enter();
  s.ExpectText("Wollen Sie vor Testbeginn den Text").Type("n");
  s.ExpectText("Möchten Sie den Test durch ein Paßwort schützen?").Type("n");
  s.ExpectText("Es steht kein abgebrochener Test zur Wiederaufnahme bereit.");
  // One press of the down arrow leads from item 1 to item 2.
  for (int down = 1; down < kSex; ++down) s.Extended(80);
  s.Enter();
  int q = 0;
  for (const auto& rec : test.records) {
    if (!rec.IsQuestion()) {
      s.ExpectText("Es folgen " + std::to_string(rec.count) + " Fragen zu folgendem Themengebiet:").Enter();
      continue;
    }
    q = rec.number;
    // Question 1 gets 3 % 5 + 1 = 4, followed by 2, 5, 3 and 1; then the pattern repeats from
    // question 6.
    Ready(s, q).Type(std::to_string(KeyOf(q)));
  }
  // q still holds the number of the last question scripted, or 0 if the source had none.
  EXPECT_EQ(q, kQuestions);
  s.ExpectText("Der Test ist abgeschlossen.").Enter();
  testing::RunSession(s, [] {
    platform::ResetScreen();
    platform::FlushKeys();
    ui::InitScreen();
    ui::InitMenus();
    ui::MouseReset();
    // The menu has to be defined before items are added to it, and filled before StartTest, where
    // the script picks from it.
    ui::DefineMenu(common::kMenuTestChoice, ui::kFrameSingle);
    for (int t = 1; t <= testrun::kTestCount; ++t)
      ui::AddMenuItem(common::kMenuTestChoice, t, testrun::TestTable[static_cast<std::size_t>(t)].displayName, 2);
    testrun::MakeKeyStream();
    testrun::InitAnswerSets();
    testrun::StartTest();
    return 0;
  });
  // Catches a run that ended before all scripted steps were used up.
  EXPECT_TRUE(s.ScriptDone());
  std::vector<persons::ResultRecord> runs;
  persons::ReadResults(runs);
  EXPECT_EQ(runs.size(), 1u);
  return runs.empty() ? persons::ResultRecord{} : runs.front();
}

// The sex is handed to the report separately from the stored run, so it must be the one the person
// was written with.
std::vector<std::string> ReportLines(const persons::ResultRecord& run, bool male) {
  testrun::MakeKeyStream();
  HeadlessBackend s;
  testing::RunSession(s, [&] {
    platform::ResetScreen();
    ui::InitScreen();
    evaluation::ResetResultCounters();
    // A non-zero return marks the session as failed when the result file cannot be created or
    // closed.
    if (!evaluation::CreateResultFile()) return 1;
    evaluation::SetReportTitle("Testergebnis");
    evaluation::WriteReport(kSex, run, male, male ? "Keller Jonas" : "Lindner Eva");
    return evaluation::CloseResultFile() ? 0 : 1;
  });
  std::vector<std::string> lines;
  // Converted to UTF-8 so that the lines can be compared with the literals in this source; line
  // lengths are from here on counted in bytes.
  std::istringstream in(platform::Cp437ToUtf8(TempDir::ReadFile(std::string(evaluation::kResultFileName)), true));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The parameter is the sex of the person, true for a man.
class SexRun : public ::testing::TestWithParam<bool> {};

TEST_P(SexRun, AWholeRunGivesAReportWithTextUnderEverySubArea) {
  const bool male = GetParam();
  // Each parameter gets a fresh directory. The run of the first person would otherwise still be
  // stored when the second is tested, and ReadResults is expected to give exactly one.
  TempDir dir;
  const zordata::TestSource test = LoadQuestions();
  WriteCompiledFiles(test);
  TempDir::WriteFile("PROBAND.DAT", persons::WritePersonRecord(Person(male)));

  const persons::ResultRecord run = RunTheWholeTest(test);
  ASSERT_TRUE(run.Completed);
  ASSERT_EQ(run.TestNo, kSex);
  // Answers counts from 0, questions from 1. Question 1 was answered with key 4, so Answers[0]
  // must hold the value 5 - 4 = 1.
  for (int q = 1; q <= kQuestions; ++q)
    ASSERT_EQ(static_cast<std::uint8_t>(run.Answers[static_cast<std::size_t>(q - 1)]),
              persons::AnswerByte(5 - KeyOf(q)))
        << q;

  const std::vector<std::string> lines = ReportLines(run, male);
  // in the report's section order
  const std::vector<std::string> names = {
      "Selbstzufriedenheit", "Aggressive Sexualität", "Sexuelle Befriedigung", "Sexueller Ekel",
      "Religiöse Hemmnisse, Prüderie", "Sexuelle Großzügigkeit", "Romantik", "Treue",
      "Sexuelle Libido", "Unpersönliche Sexualität", "Sexuelle Scheu", "Sexuelle Erregung",
      "Pornographie", "Männlichkeit/Weiblichkeit"};
  std::vector<std::size_t> starts;
  for (const std::string& name : names) {
    const std::string header = "Ergebnis im Teilbereich \"" + name + "\":";
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != header) ++at;
    ASSERT_LT(at, lines.size()) << "no section " << name;
    starts.push_back(at);
  }
  std::size_t summary = 0;
  while (summary < lines.size() && lines[summary] != "Zusammenfassung im Test Sexualität:") ++summary;
  ASSERT_LT(summary, lines.size());
  // Closes the last section, so the loop below can take the text between two neighbouring starts
  // for all names.
  starts.push_back(summary);
  for (std::size_t k = 0; k < names.size(); ++k) {
    // Strictly rising starts prove the order of the sections and that no two names found the same
    // line.
    ASSERT_LT(starts[k], starts[k + 1]) << names[k] << " out of order";
    int textLines = 0;
    for (std::size_t i = starts[k] + 1; i < starts[k + 1]; ++i) {
      const std::string& l = lines[i];
      // These lines belong to the layout and can be long enough to pass for text, a rule above
      // all, since "─" counts three bytes.
      const bool frame = l.find("Punkte:") != std::string::npos || l.find("Seite") != std::string::npos ||
                         l.find("─") != std::string::npos;
      if (l.size() >= 40 && !frame) ++textLines;
    }
    EXPECT_GE(textLines, 2) << "section " << names[k] << " has too little text";
  }
  // the summary blocks, headed in lower case after "Teilbereich" but for I, M and O
  const std::vector<std::string> headings = {
      "aggressive Sexualität", "sexuelle Befriedigung", "sexueller Ekel", "sexuelle Großzügigkeit",
      "religiöse Hemmnisse und Prüderie", "Romantik", "sexuelle Libido", "Männlichkeit/Weiblichkeit",
      "Pornographie", "sexuelle Erregung", "sexuelle Scheu", "Treue", "unpersönliche Sexualität",
      "Selbstzufriedenheit"};
  // The summary has its own order and partly its own wording, "religiöse Hemmnisse und Prüderie"
  // for one, so the section names cannot be reused. Only the number of blocks is checked here, not
  // their order.
  for (const std::string& heading : headings) {
    int blocks = 0;
    // Compares the whole line with its colon and adds 0 or 1 for each, so a longer heading that
    // merely begins alike does not count.
    for (std::size_t i = summary; i < lines.size(); ++i) blocks += lines[i] == "Teilbereich " + heading + ":";
    EXPECT_EQ(blocks, 1) << "summary block of " << heading;
  }
}

// The function turns the parameter into the last part of the test name, so a failure reads Woman
// or Man instead of 0 or 1.
INSTANTIATE_TEST_SUITE_P(BothSexes, SexRun, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Man" : "Woman"; });

}  // namespace
}  // namespace zor
