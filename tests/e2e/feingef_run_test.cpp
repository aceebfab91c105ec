// A whole run of "Feingefühl" as a person takes it: every one of the 144
// questions answered on the question screen, then Test / Auswerten on it.
// The points the run stored are checked against the questionnaire source,
// and ERGEBNIS.TXT must hold a section with text for every sub-area.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "analyse/evaluation/result_file.h"
#include "analyse/persons/records.h"
#include "analyse/shell/shell.h"
#include "platform/cp437.h"
#include "tests/support/session.h"
#include "tests/support/temp_dir.h"
#include "tools/zordata/questionnaire_source.h"

namespace zor::shell {
namespace {

using platform::headless::HeadlessBackend;
using zor::testing::TempDir;

constexpr std::uint8_t kAltT = 20, kAltP = 25;
const char* const kAboutTitle = "PERSÖNLICHKEITSANALYSE   V1.01";
const char* const kStatus = "Mit <→>/<←> und <ENTER> oder mit der Maus einen Hauptmenüpunkt wählen.";
constexpr int kQuestions = 144;

// The answer given to question n: its position 1..5 on the screen (1 = value 4).
int Choice(int n) { return 1 + (n * 7 + n / 5) % 5; }

void CopyFromRunDir(const std::string& name) {
  TempDir::WriteFile(name, TempDir::ReadFile(std::string(ZOR_RUN_DIR) + "/" + name));
}

int RunAnalyse(HeadlessBackend& session) {
  std::string name = "analyse";
  char* argv[] = {name.data(), nullptr};
  return testing::RunSession(session, [&] { return AnalyseMain(1, argv); });
}

TEST(FeingefRun, EveryQuestionAnsweredThenEveryAreaReported) {
  TempDir dir;
  for (const char* f : {"FEINGEF.F", "FEINGEF.A", "FEINGEF.I", "FEINGEF.W", "ZOR_HELP.HIX", "ZOR_HELP.HLP"})
    CopyFromRunDir(f);
  persons::PersonRecord person;
  person.Name = "Muster";
  person.Vorname = "Erika";
  person.BirthDay = 3;
  person.BirthMonth = 9;
  person.BirthYear = 1970;
  person.Male = false;
  person.PersonId = 1;
  TempDir::WriteFile("PROBAND.DAT", persons::WritePersonRecord(person));

  HeadlessBackend s;
  s.ExpectText(kAboutTitle).ExpectText("Bytes frei)").Enter().ExpectRow(25, kStatus);
  s.Extended(kAltT)
      .ExpectText(" Durchführen ")
      .Type("d")
      .ExpectText("Verzeichnete Testpersonen")
      .Enter()
      .ExpectText("Wollen Sie vor Testbeginn den Text")
      .Type("n")
      .ExpectText("Möchten Sie den Test durch ein Paßwort schützen?")
      .Type("n")
      .ExpectText("Es steht kein abgebrochener Test zur Wiederaufnahme bereit.")
      .Type("f")  // the test choice menu: F_eingefühl
      .ExpectText("Es folgen 144 Fragen")
      .Enter();
  for (int n = 1; n <= kQuestions; ++n) {
    // the topic headings, each before its first question
    if (n == 1) s.ExpectText("Es folgen 30 Fragen").Enter();
    if (n == 31 || n == 56 || n == 81 || n == 106 || n == 126) s.ExpectText("Es folgen").Enter();
    const std::string head = "Frage/Aussage Nummer " + std::to_string(n) + ":";
    s.Expect(
         [&s, head] {
           return s.Row(2).find(head) != std::string::npos && s.Row(25).starts_with("└") && s.MouseCursorVisible();
         },
         head)
        .Type(std::to_string(Choice(n)));
  }
  s.ExpectText("Der Test ist abgeschlossen.").Enter().ExpectRow(25, kStatus);
  // Its evaluation, shown and not printed.
  s.Extended(kAltT)
      .ExpectText(" Auswerten ")
      .Type("a")
      .ExpectText("Muster Erika")
      .Enter()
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
  ASSERT_EQ(RunAnalyse(s), 0);
  ASSERT_TRUE(s.ScriptDone());

  const std::string stored = TempDir::ReadFile(std::string(persons::kResultsFileName));
  ASSERT_EQ(stored.size(), persons::kResultRecordSize);
  persons::ResultRecord run;
  ASSERT_TRUE(persons::ReadResultRecord(stored, run));
  EXPECT_TRUE(run.Completed);

  // The points of every letter, worked out from the source: a forward
  // question adds the answer's value, a reversed one 4 minus it.
  zordata::TestSource source;
  std::ostringstream messages;
  zordata::Diagnostics diag("feingef.yaml", messages);
  ASSERT_TRUE(zordata::ReadTestSource(std::string(ZOR_DATA_DIR) + "/tests/feingef.yaml", source, diag));
  std::array<int, 26> score{}, maximum{};
  for (const auto& q : source.records) {
    if (!q.IsQuestion()) continue;
    const int value = 5 - Choice(q.number);
    for (int i = 0; i < 26; ++i) {
      if (q.Weight[static_cast<std::size_t>(i)] == 0) continue;
      score[static_cast<std::size_t>(i)] += q.Weight[static_cast<std::size_t>(i)] > 0 ? value : 4 - value;
      maximum[static_cast<std::size_t>(i)] += 4;
    }
  }
  for (char letter : std::string("ADLMS")) {
    const std::size_t i = static_cast<std::size_t>(letter - 'A');
    EXPECT_EQ(run.Score[i], score[i]) << letter;
    EXPECT_EQ(run.MaxScore[i], maximum[i]) << letter;
  }

  const std::string text = platform::Cp437ToUtf8(TempDir::ReadFile(std::string(evaluation::kResultFileName)), true);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  for (const char* area : {"Aggressivität", "Dogmatismus", "Leistungsorientierung", "Manipulation", "Sensationslust"}) {
    const std::string header = std::string("Ergebnis im Teilbereich \"") + area + "\":";
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != header) ++at;
    ASSERT_LT(at, lines.size()) << "no section " << area << "\n" << text;
    // header, rule, empty line, the two point lines, an empty line; then text
    ASSERT_LT(at + 7, lines.size());
    EXPECT_GT(lines[at + 6].size(), 40u) << area << ": " << lines[at + 6];
    EXPECT_GT(lines[at + 7].size(), 20u) << area << ": " << lines[at + 7];
  }
  EXPECT_NE(text.find("Zusammenfassung im Test Feingefühl:"), std::string::npos);
  EXPECT_NE(text.find("Balken"), std::string::npos) << "the summary text";
}

}  // namespace
}  // namespace zor::shell
