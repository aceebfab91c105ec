// A whole run of "Ausgeglichenheit" on the headless backend, every question
// answered at the question screen, then its report from the stored run with
// the real texts: ERGEBNIS.TXT has a section with text for every sub-area,
// and the summary with a bar for each.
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
// The same number is used for the item to reach in the test menu, the test handed to WriteReport
// and the TestNo expected in the stored run, so the three must stay equal.
constexpr int kAusgegl = 5;
constexpr int kQuestions = 201;

zordata::TestSource LoadQuestions() {
  const std::string path = kData + "/tests/ausgegl.yaml";
  zordata::TestSource test;
  std::ostringstream messages;
  zordata::Diagnostics diag(path, messages);
  // ASSERT returns without a value and so does not compile in a function that returns one. After a
  // failed read the test counts as failed but goes on with whatever was read.
  EXPECT_TRUE(zordata::ReadTestSource(path, test, diag)) << messages.str();
  return test;
}

// AUSGEGL.F/.A and AUSGEGL.I/.W compiled from the sources into the current directory.
void WriteCompiledFiles(const zordata::TestSource& test) {
  std::string f, a;
  zordata::EncodeTestFiles(test, f, a);
  TempDir::WriteFile("AUSGEGL.F", f);
  TempDir::WriteFile("AUSGEGL.A", a);
  const std::string path = kData + "/reports/ausgegl.yaml";
  zordata::ReportSource report;
  std::ostringstream messages;
  zordata::Diagnostics diag(path, messages);
  ASSERT_TRUE(zordata::ReadReportSource(path, report, diag)) << messages.str();
  std::string i, w;
  zordata::EncodeReportFiles(report, i, w);
  TempDir::WriteFile("AUSGEGL.I", i);
  TempDir::WriteFile("AUSGEGL.W", w);
}

// The one record in PROBAND.DAT, so a bare Enter at the list of persons is enough. ReportLines
// repeats the sex and "Muster Anna" by hand; change them together.
persons::PersonRecord Person() {
  persons::PersonRecord p;
  p.Name = "Muster";
  p.Vorname = "Anna";
  p.BirthDay = 3;
  p.BirthMonth = 4;
  p.BirthYear = 1970;
  p.Male = false;
  p.PersonId = 1;
  return p;
}

// Answer key 1..5 for question q: a spread pattern, not one answer for all.
int KeyOf(int q) { return (q * 7) % 5 + 1; }

// The question screen of number q, drawn and waiting for its answer.
HeadlessBackend& Ready(HeadlessBackend& s, int q) {
  // The colon belongs to the text sought: without it the screen of question 12 would also pass for
  // question 1.
  const std::string head = "Frage/Aussage Nummer " + std::to_string(q) + ":";
  // The condition is tested long after this function has returned, so head is captured by value.
  // The backend is captured by reference and has to outlive the script.
  return s.Expect([&s, head] { return s.Row(2).find(head) != std::string::npos && s.MouseCursorVisible(); },
                  "question " + std::to_string(q));
}

// The calls on s before RunSession only line up waits and keys; the program itself starts inside
// RunSession and works through them. The order of the steps must therefore match the order in
// which the screens appear.
persons::ResultRecord RunTheWholeTest(const zordata::TestSource& test) {
  HeadlessBackend s;
  s.ExpectText("Verzeichnete Testpersonen").Enter();
  s.ExpectText("Wollen Sie vor Testbeginn den Text").Type("n");
  s.ExpectText("Möchten Sie den Test durch ein Paßwort schützen?").Type("n");
  s.ExpectText("Es steht kein abgebrochener Test zur Wiederaufnahme bereit.");
  // Counts from the first menu item, so item 5 takes four presses of the down arrow (extended code
  // 80).
  for (int down = 1; down < kAusgegl; ++down) s.Extended(80);
  s.Enter();
  int q = 0;
  for (const auto& rec : test.records) {
    // A heading has a screen of its own, which shows its question count and wants an Enter before
    // the first question of the topic.
    if (!rec.IsQuestion()) {
      s.ExpectText("Es folgen " + std::to_string(rec.count) + " Fragen zu folgendem Themengebiet:").Enter();
      continue;
    }
    q = rec.number;
    // The digit alone answers, no Enter follows. Question 1 gets 7 % 5 + 1 = 3, the next ones 5,
    // 2, 4 and 1, and question 6 starts again with 3, so five questions in a row use all five
    // keys.
    Ready(s, q).Type(std::to_string(KeyOf(q)));
  }
  EXPECT_EQ(q, kQuestions);
  s.ExpectText("Der Test ist abgeschlossen.").Enter();
  testing::RunSession(s, [] {
    platform::ResetScreen();
    platform::FlushKeys();
    ui::InitScreen();
    ui::InitMenus();
    ui::MouseReset();
    ui::DefineMenu(common::kMenuTestChoice, ui::kFrameSingle);
    // Items are numbered from 1 like the tests in TestTable, which is what lets the script reach a
    // test by counting key presses.
    for (int t = 1; t <= testrun::kTestCount; ++t)
      ui::AddMenuItem(common::kMenuTestChoice, t, testrun::TestTable[static_cast<std::size_t>(t)].displayName, 2);
    testrun::MakeKeyStream();
    testrun::InitAnswerSets();
    testrun::StartTest();
    return 0;
  });
  EXPECT_TRUE(s.ScriptDone());
  std::vector<persons::ResultRecord> runs;
  persons::ReadResults(runs);
  EXPECT_EQ(runs.size(), 1u);
  // The size check above does not stop the function, and front() on an empty vector is undefined,
  // so a run that stored nothing yields a default record.
  return runs.empty() ? persons::ResultRecord{} : runs.front();
}

std::vector<std::string> ReportLines(const persons::ResultRecord& run) {
  testrun::MakeKeyStream();
  HeadlessBackend s;
  testing::RunSession(s, [&] {
    platform::ResetScreen();
    ui::InitScreen();
    evaluation::ResetResultCounters();
    if (!evaluation::CreateResultFile()) return 1;
    evaluation::SetReportTitle("Testergebnis");
    evaluation::WriteReport(kAusgegl, run, false, "Muster Anna");
    return evaluation::CloseResultFile() ? 0 : 1;
  });
  std::vector<std::string> lines;
  // The file is in code page 437 while the literals compared below are UTF-8; without the
  // conversion no header with an umlaut would be found.
  std::istringstream in(platform::Cp437ToUtf8(TempDir::ReadFile(std::string(evaluation::kResultFileName)), true));
  for (std::string line; std::getline(in, line);) {
    // getline cuts at the line feed and leaves the carriage return, which would spoil the
    // comparison of whole lines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST(AusgeglRun, AWholeRunGivesAReportWithTextUnderEverySubArea) {
  // Comes before all file writing, because the compiled files, PROBAND.DAT, the stored run and the
  // report all go through this directory.
  TempDir dir;
  const zordata::TestSource test = LoadQuestions();
  WriteCompiledFiles(test);
  TempDir::WriteFile("PROBAND.DAT", persons::WritePersonRecord(Person()));

  const persons::ResultRecord run = RunTheWholeTest(test);
  ASSERT_TRUE(run.Completed);
  ASSERT_EQ(run.TestNo, kAusgegl);
  // Key k stands for the answer value 5 - k, so key 1 is stored as 4 and key 5 as 0. Question 1
  // was answered with key 3 and must hold the value 2 in Answers[0].
  for (int q = 1; q <= kQuestions; ++q)
    ASSERT_EQ(static_cast<std::uint8_t>(run.Answers[static_cast<std::size_t>(q - 1)]),
              persons::AnswerByte(5 - KeyOf(q)))
        << q;

  const std::vector<std::string> lines = ReportLines(run);
  const std::vector<std::string> names = {"Autonomie", "Schuldgefühl", "Angst", "Selbstachtung",
                                          "Glück", "Hypochondrie", "Zwanghaftigkeit"};
  std::vector<std::size_t> starts;
  for (const std::string& name : names) {
    const std::string header = "Ergebnis im Teilbereich \"" + name + "\":";
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != header) ++at;
    ASSERT_LT(at, lines.size()) << "no section " << name;
    starts.push_back(at);
  }
  std::size_t summary = 0;
  while (summary < lines.size() && lines[summary] != "Zusammenfassung im Test Ausgeglichenheit:") ++summary;
  ASSERT_LT(summary, lines.size());
  // The summary serves as the end of the last section, so starts[k + 1] exists for the last name
  // too.
  starts.push_back(summary);
  for (std::size_t k = 0; k < names.size(); ++k) {
    ASSERT_LT(starts[k], starts[k + 1]) << names[k] << " out of order";
    int textLines = 0;
    for (std::size_t i = starts[k] + 1; i < starts[k + 1]; ++i) {
      const std::string& l = lines[i];
      // Score lines, page lines and ruled lines do not count as text. Length alone would not keep
      // the rules out: "─" takes three bytes in UTF-8, so 14 of them already pass the limit of 40.
      const bool frame = l.find("Punkte:") != std::string::npos || l.find("Seite") != std::string::npos ||
                         l.find("─") != std::string::npos;
      if (l.size() >= 40 && !frame) ++textLines;
    }
    EXPECT_GE(textLines, 3) << "section " << names[k] << " has too little text";
  }
  for (const std::string& name : names) {
    int blocks = 0;
    // starts_with yields 0 or 1, so the sum is the number of summary lines that begin with this
    // sub-area.
    for (std::size_t i = summary; i < lines.size(); ++i) blocks += lines[i].starts_with("Teilbereich " + name);
    EXPECT_EQ(blocks, 1) << "summary block of " << name;
  }
}

}  // namespace
}  // namespace zor
