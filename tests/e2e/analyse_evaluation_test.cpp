// A whole evaluation on the headless backend: a run of a test that the test
// run completed, then Test / Auswerten on it, and the ERGEBNIS.TXT it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "analyse/persons/records.h"
#include "analyse/shell/shell.h"
#include "analyse/testrun/questionnaire_files.h"
#include "platform/cp437.h"
#include "tests/support/session.h"
#include "tests/support/temp_dir.h"

namespace zor::shell {
namespace {

using platform::headless::HeadlessBackend;
using zor::testing::TempDir;

constexpr std::uint8_t kAltP = 25, kAltT = 20;
const char* const kStatus = "Mit <→>/<←> und <ENTER> oder mit der Maus einen Hauptmenüpunkt wählen.";
const char* const kAboutTitle = "PERSÖNLICHKEITSANALYSE   V1.01";

std::string Cp(const std::string& utf8) { return platform::Utf8ToCp437(utf8); }

// The first question under each heading of a compiled question file, with the
// number of questions the heading announces.
std::map<int, int> Headings(const std::string& questionFile) {
  std::map<int, int> out;
  for (std::size_t at = 0; at + testrun::kQuestionRecordSize <= questionFile.size(); at += testrun::kQuestionRecordSize) {
    testrun::QuestionRecord rec;
    testrun::ReadQuestionRecord(std::string_view(questionFile).substr(at, testrun::kQuestionRecordSize), rec);
    if (!rec.IsQuestion()) out[rec.firstQuestion] = rec.count;
  }
  return out;
}

HeadlessBackend& QuestionReady(HeadlessBackend& s, int n) {
  const std::string head = "Frage/Aussage Nummer " + std::to_string(n) + ":";
  return s.Expect(
      [&s, head] {
        return s.Row(2).find(head) != std::string::npos && s.Row(25).starts_with("└") && s.MouseCursorVisible();
      },
      head);
}

std::vector<std::string> SplitCrLf(const std::string& bytes, bool& allCrLf) {
  std::vector<std::string> lines;
  allCrLf = true;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      allCrLf = false;
      break;
    }
    const std::string line = bytes.substr(start, end - start);
    if (line.find_first_of("\r\n") != std::string::npos) allCrLf = false;
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

// One test taken as a person takes it: who, which test, and what its report
// must hold.
struct WholeRun {
  const char* code;
  const char* choiceKey;  // its item's letter in the test choice menu
  int questions;
  bool male;
  const char* title;
  std::vector<const char*> areas;  // the sub-areas in report order
  const char* summary;
};

const WholeRun kWholeRuns[] = {
    {"EXTINT", "e", 191, true, "Testergebnis im Bereich Extraversion/Introversion",
     {"Aktivität", "Soziabilität", "Risikobereitschaft", "Impulsivität", "Ausdrucksfähigkeit", "Reflexionsfähigkeit",
      "Verantwortlichkeit"},
     "Zusammenfassung im Test Extraversion/Introversion:"},
    {"POLITIK", "p", 155, false, "Testergebnis im Bereich Politik und Gesellschaft",
     {"Großzügigkeit", "Sozialismus", "Rassismus", "Religionismus", "Reaktionismus", "Liberalismus", "Pazifismus"},
     "Zusammenfassung im Test Politik:"},
};

class AnalyseEvaluation : public ::testing::TestWithParam<WholeRun> {};

TEST_P(AnalyseEvaluation, AFinishedRunEvaluatedIntoPagesOf45Lines) {
  const WholeRun& run = GetParam();
  const std::string code = run.code;
  TempDir dir;
  const std::filesystem::path data = ZOR_RUN_DIR;
  for (const char* ext : {".F", ".A", ".I", ".W"}) {
    const std::string f = code + ext;
    ASSERT_TRUE(std::filesystem::exists(data / f)) << f << " is not in " << ZOR_RUN_DIR;
    std::filesystem::copy_file(data / f, f);
  }
  persons::PersonRecord person;
  person.Name = run.male ? "Berger" : "Muster";
  person.Vorname = run.male ? "Klaus" : "Erika";
  person.BirthDay = 2;
  person.BirthMonth = 7;
  person.BirthYear = 1961;
  person.Male = run.male;
  person.PersonId = 1;
  TempDir::WriteFile("PROBAND.DAT", persons::WritePersonRecord(person));
  const std::map<int, int> headings = Headings(TempDir::ReadFile(code + ".F"));

  HeadlessBackend s;
  s.ExpectText(kAboutTitle).Enter().ExpectRow(25, kStatus);
  // The run: every question answered, the answers 1..5 in turn.
  s.Extended(kAltT).ExpectText(" Durchführen ").Type("d").ExpectText("Verzeichnete Testpersonen").Enter();
  s.ExpectText("Wollen Sie vor Testbeginn den Text").Type("n");
  s.ExpectText("Möchten Sie den Test durch ein Paßwort schützen?").Type("n");
  s.ExpectText("Es steht kein abgebrochener Test zur Wiederaufnahme bereit.").Type(run.choiceKey);
  for (int q = 1; q <= run.questions; ++q) {
    if (auto h = headings.find(q); h != headings.end()) {
      s.ExpectText("Es folgen " + std::to_string(h->second) + " Fragen zu folgendem Themengebiet:").Enter();
    }
    QuestionReady(s, q).Type(std::to_string(q % 5 + 1));
  }
  s.ExpectText("Der Test ist abgeschlossen.").Enter().ExpectRow(25, kStatus);
  // Its evaluation.
  s.Extended(kAltT)
      .ExpectText(" Auswerten ")
      .Type("a")
      .ExpectText(run.male ? "Berger Klaus" : "Muster Erika")
      .Enter()
      .ExpectText("Mit <ESC> oder <ENTER> Darstellung beenden. Danach kann der")
      .ExpectText("P E R S Ö N L I C H K E I T S A N A L Y S E")
      .Esc()
      .ExpectText("Möchten Sie den Text ausdrucken?")
      .Type("n")
      .ExpectText("Der Text ist in der Datei ERGEBNIS.TXT gespeichert.")
      .Enter()
      .ExpectRow(25, kStatus)
      .Extended(kAltP)
      .ExpectText("Exit - Programm beenden")
      .Type("x")
      .ExpectText(kAboutTitle)
      .Enter();
  std::vector<std::string> args = {"analyse"};
  std::vector<char*> argv = {args[0].data(), nullptr};
  EXPECT_EQ(zor::testing::RunSession(s, [&] { return AnalyseMain(1, argv.data()); }), 0);
  ASSERT_TRUE(s.ScriptDone());

  bool allCrLf = false;
  const std::vector<std::string> lines = SplitCrLf(TempDir::ReadFile("ERGEBNIS.TXT"), allCrLf);
  EXPECT_TRUE(allCrLf) << "every line ends with CR LF, and no CR or LF stands alone";
  // The cover page: its 32 lines, then empty lines to the end of the page.
  ASSERT_GT(lines.size(), 49u);
  EXPECT_EQ(lines[10], "\x01         AUSWERTUNG DER");
  EXPECT_EQ(lines[13], Cp("\x01     PERSÖNLICHKEITSANALYSE"));
  EXPECT_EQ(lines[24].substr(0, 1), "\x02");
  EXPECT_NE(lines[24].find(run.male ? "Herrn Berger Klaus," : "Frau Muster Erika,"), std::string::npos);
  EXPECT_NE(lines[26].find("geboren am: 02 Juli 1961"), std::string::npos);
  EXPECT_NE(lines[31].find("Testende:   "), std::string::npos);
  for (int i = 32; i < 45; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)], "") << i;

  // Pages: 45 counted lines on the first, 44 on every later one, then the
  // rule (after two empty lines, counted as one) and the footer with the
  // page number and a form feed.
  const std::string title = Cp(run.title);
  const std::string rule(65, '\xC4');
  std::size_t at = 0;
  int page = 1;
  std::string body;
  while (at < lines.size()) {
    const std::size_t counted = page == 1 ? 45 : 44;
    ASSERT_LE(at + counted + 3, lines.size()) << "page " << page << " is cut short";
    for (std::size_t i = at; i < at + counted; ++i) {
      EXPECT_LE(lines[i].size(), page == 1 ? 66u : 65u) << "page " << page << ": " << lines[i];
      EXPECT_EQ(lines[i].find('\f'), std::string::npos) << "page " << page;
      body += lines[i] + "\n";
    }
    EXPECT_EQ(lines[at + counted], "") << "page " << page;
    EXPECT_EQ(lines[at + counted + 1], "") << "page " << page;
    EXPECT_EQ(lines[at + counted + 2], rule) << "page " << page;
    const std::string pageText = "Seite " + std::to_string(page);
    EXPECT_EQ(lines[at + counted + 3], title + std::string(65 - title.size() - pageText.size(), ' ') + pageText + "\f")
        << "page " << page;
    at += counted + 4;
    ++page;
  }
  EXPECT_GE(page, 4);
  std::vector<std::string> bodyLines;
  for (std::size_t from = 0, end; (end = body.find('\n', from)) != std::string::npos; from = end + 1)
    bodyLines.push_back(body.substr(from, end - from));
  for (const char* name : run.areas) {
    const std::string header = Cp(std::string("Ergebnis im Teilbereich \"") + name + "\":");
    std::size_t at = 0;
    while (at < bodyLines.size() && bodyLines[at] != header) ++at;
    ASSERT_LT(at + 7, bodyLines.size()) << "no section " << name;
    // header, rule, empty line, the two point lines, an empty line; then at
    // least two lines of text
    EXPECT_GT(bodyLines[at + 6].size(), 40u) << name << ": " << bodyLines[at + 6];
    EXPECT_FALSE(bodyLines[at + 7].empty()) << name;
    EXPECT_NE(body.find("\nTeilbereich " + Cp(name)), std::string::npos) << name;  // its summary block
  }
  EXPECT_NE(body.find(run.summary), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Tests, AnalyseEvaluation, ::testing::ValuesIn(kWholeRuns),
                         [](const ::testing::TestParamInfo<WholeRun>& info) { return std::string(info.param.code); });

}  // namespace
}  // namespace zor::shell
