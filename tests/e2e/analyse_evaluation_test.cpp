// A whole test as a person takes it, for each of the five tests: every
// question answered on the question screen, the points the run stored, then
// Test / Auswerten on it and the ERGEBNIS.TXT it leaves — pages of 45 lines,
// a section with text for every sub-area in report order, a summary block
// for each.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <ostream>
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

// Takes two tests from the first question to the saved report inside the test process. The whole
// dialogue is queued on the backend first, with the heading pages worked out beforehand from the
// question file; RunSession then runs AnalyseMain against that script. What remains is the report
// in the temporary directory. It is split into lines, checked page by page and joined again
// without the footers, so that sections can be looked up regardless of page breaks.
constexpr std::uint8_t kAltP = 25, kAltT = 20;
const char* const kStatus = "Mit <→>/<←> und <ENTER> oder mit der Maus einen Hauptmenüpunkt wählen.";
const char* const kAboutTitle = "PERSÖNLICHKEITSANALYSE   V1.01";

std::string Cp(const std::string& utf8) { return platform::Utf8ToCp437(utf8); }

// The first question under each heading of a compiled question file, with the
// numbers of questions its headings announce, in file order (a heading of the
// whole test may stand before the first of its topics).
std::map<int, std::vector<int>> Headings(const std::string& questionFile) {
  std::map<int, std::vector<int>> out;
  for (std::size_t at = 0; at + testrun::kQuestionRecordSize <= questionFile.size(); at += testrun::kQuestionRecordSize) {
    testrun::QuestionRecord rec;
    testrun::ReadQuestionRecord(std::string_view(questionFile).substr(at, testrun::kQuestionRecordSize), rec);
    if (!rec.IsQuestion()) out[rec.firstQuestion].push_back(rec.count);
  }
  return out;
}

HeadlessBackend& QuestionReady(HeadlessBackend& s, int n) {
  // The colon closes the number, so a wait for question 1 does not match question 10.
  const std::string head = "Frage/Aussage Nummer " + std::to_string(n) + ":";
  return s.Expect(
      [&s, head] {
        // The condition is tested while the script runs, after this function has returned, so head
        // is captured by value. The session outlives its script and may be captured by reference.
        return s.Row(2).find(head) != std::string::npos && s.Row(25).starts_with("└") && s.MouseCursorVisible();
      },
      head);
}

std::vector<std::string> SplitCrLf(const std::string& bytes, bool& allCrLf) {
  std::vector<std::string> lines;
  // Text after the last CR LF clears the flag and is left out of the result: "a\r\nb" gives the
  // single line "a" and false. Empty input gives no lines and true.
  allCrLf = true;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      allCrLf = false;
      break;
    }
    const std::string line = bytes.substr(start, end - start);
    // A CR or LF still inside the piece stood without its partner: "a\nb\r\n" stays one line, but
    // clears the flag.
    if (line.find_first_of("\r\n") != std::string::npos) allCrLf = false;
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

// One test taken as a person takes it: who, which test, how the questions
// are answered, and what its report must hold.
struct WholeRun {
  const char* name;
  const char* code;
  const char* choiceKey;  // its item's letter in the test choice menu
  int questions;
  bool male;
  int (*key)(int question);  // the answer key 1..5 (1 = value 4)
  const char* title;
  std::vector<const char*> areas;  // the sub-areas in report order
  const char* summary;
  std::vector<const char*> summaryHeadings;  // where they are not "Teilbereich " + area
  friend void PrintTo(const WholeRun& run, std::ostream* os) { *os << run.name; }
};

// Spread answer patterns, each its own, so that no test sees one answer for all.
int Cycle(int q) { return q % 5 + 1; }
int BySeven(int q) { return (q * 7) % 5 + 1; }
int ByThree(int q) { return (q * 3) % 5 + 1; }
int BySevenAndFifths(int q) { return 1 + (q * 7 + q / 5) % 5; }

const std::vector<const char*> kSexAreas = {
    "Selbstzufriedenheit", "Aggressive Sexualität", "Sexuelle Befriedigung", "Sexueller Ekel",
    "Religiöse Hemmnisse, Prüderie", "Sexuelle Großzügigkeit", "Romantik", "Treue",
    "Sexuelle Libido", "Unpersönliche Sexualität", "Sexuelle Scheu", "Sexuelle Erregung",
    "Pornographie", "Männlichkeit/Weiblichkeit"};
// Headed in lower case after "Teilbereich" but for I, M and O.
const std::vector<const char*> kSexSummaryHeadings = {
    "Teilbereich aggressive Sexualität:", "Teilbereich sexuelle Befriedigung:", "Teilbereich sexueller Ekel:",
    "Teilbereich sexuelle Großzügigkeit:", "Teilbereich religiöse Hemmnisse und Prüderie:",
    "Teilbereich Romantik:", "Teilbereich sexuelle Libido:", "Teilbereich Männlichkeit/Weiblichkeit:",
    "Teilbereich Pornographie:", "Teilbereich sexuelle Erregung:", "Teilbereich sexuelle Scheu:",
    "Teilbereich Treue:", "Teilbereich unpersönliche Sexualität:", "Teilbereich Selbstzufriedenheit:"};

const WholeRun kWholeRuns[] = {
    {"ExtInt", "EXTINT", "e", 191, true, Cycle, "Testergebnis im Bereich Extraversion/Introversion",
     {"Aktivität", "Soziabilität", "Risikobereitschaft", "Impulsivität", "Ausdrucksfähigkeit", "Reflexionsfähigkeit",
      "Verantwortlichkeit"},
     "Zusammenfassung im Test Extraversion/Introversion:", {}},
    {"Politik", "POLITIK", "p", 155, false, Cycle, "Testergebnis im Bereich Politik und Gesellschaft",
     {"Großzügigkeit", "Sozialismus", "Rassismus", "Religionismus", "Reaktionismus", "Liberalismus", "Pazifismus"},
     "Zusammenfassung im Test Politik:", {}},
    {"Feingef", "FEINGEF", "f", 144, false, BySevenAndFifths, "Testergebnis im Bereich Feingefühl",
     {"Aggressivität", "Dogmatismus", "Leistungsorientierung", "Manipulation", "Sensationslust"},
     "Zusammenfassung im Test Feingefühl:", {}},
    {"Ausgegl", "AUSGEGL", "a", 201, false, BySeven, "Testergebnis im Bereich Ausgeglichenheit",
     {"Autonomie", "Schuldgefühl", "Angst", "Selbstachtung", "Glück", "Hypochondrie", "Zwanghaftigkeit"},
     "Zusammenfassung im Test Ausgeglichenheit:", {}},
    {"SexWoman", "SEX", "s", 153, false, ByThree, "Testergebnis im Bereich Sexualität", kSexAreas,
     "Zusammenfassung im Test Sexualität:", kSexSummaryHeadings},
    {"SexMan", "SEX", "s", 153, true, ByThree, "Testergebnis im Bereich Sexualität", kSexAreas,
     "Zusammenfassung im Test Sexualität:", kSexSummaryHeadings},
};

// The points a run of these answers stores, from the weights of the
// compiled questions: a forward question adds the answer's value, a
// reversed one 4 minus it; each adds 4 to the maximum.
void ExpectedPoints(const std::string& questionFile, int (*key)(int), std::array<int, 26>& score,
                    std::array<int, 26>& maximum) {
  score.fill(0);
  maximum.fill(0);
  for (std::size_t at = 0; at + testrun::kQuestionRecordSize <= questionFile.size(); at += testrun::kQuestionRecordSize) {
    testrun::QuestionRecord rec;
    testrun::ReadQuestionRecord(std::string_view(questionFile).substr(at, testrun::kQuestionRecordSize), rec);
    if (!rec.IsQuestion()) continue;
    const int value = 5 - key(rec.number);
    for (std::size_t i = 0; i < 26; ++i) {
      if (rec.Weight[i] == 0) continue;
      score[i] += rec.Weight[i] > 0 ? value : 4 - value;
      maximum[i] += 4;
    }
  }
}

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
  const std::map<int, std::vector<int>> headings = Headings(TempDir::ReadFile(code + ".F"));

  HeadlessBackend s;
  s.ExpectText(kAboutTitle).Enter().ExpectRow(25, kStatus);
  // The run: every question answered, in the row's pattern.
  s.Extended(kAltT).ExpectText(" Durchführen ").Type("d").ExpectText("Verzeichnete Testpersonen").Enter();
  s.ExpectText("Wollen Sie vor Testbeginn den Text").Type("n");
  s.ExpectText("Möchten Sie den Test durch ein Paßwort schützen?").Type("n");
  s.ExpectText("Es steht kein abgebrochener Test zur Wiederaufnahme bereit.").Type(run.choiceKey);
  for (int q = 1; q <= run.questions; ++q) {
    if (auto h = headings.find(q); h != headings.end()) {
      for (int count : h->second)
        s.ExpectText("Es folgen " + std::to_string(count) + " Fragen zu folgendem Themengebiet:").Enter();
    }
    QuestionReady(s, q).Type(std::to_string(run.key(q)));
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

  // The stored run: every answer as given, the points of every letter.
  const std::string stored = TempDir::ReadFile(std::string(persons::kResultsFileName));
  ASSERT_EQ(stored.size(), persons::kResultRecordSize);
  persons::ResultRecord result;
  ASSERT_TRUE(persons::ReadResultRecord(stored, result));
  EXPECT_TRUE(result.Completed);
  for (int q = 1; q <= run.questions; ++q)
    ASSERT_EQ(static_cast<std::uint8_t>(result.Answers[static_cast<std::size_t>(q - 1)]),
              persons::AnswerByte(5 - run.key(q)))
        << "question " << q;
  std::array<int, 26> score{}, maximum{};
  ExpectedPoints(TempDir::ReadFile(code + ".F"), run.key, score, maximum);
  for (std::size_t i = 0; i < 26; ++i) {
    EXPECT_EQ(result.Score[i], score[i]) << static_cast<char>('A' + i);
    EXPECT_EQ(result.MaxScore[i], maximum[i]) << static_cast<char>('A' + i);
  }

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
  auto find = [&](const std::string& line, std::size_t from) {
    while (from < bodyLines.size() && bodyLines[from] != line) ++from;
    return from;
  };
  // The sections in report order, each with text of its own before the next.
  std::vector<std::size_t> starts;
  for (const char* name : run.areas) {
    starts.push_back(find(Cp(std::string("Ergebnis im Teilbereich \"") + name + "\":"), 0));
    ASSERT_LT(starts.back() + 7, bodyLines.size()) << "no section " << name;
  }
  const std::size_t summary = find(Cp(run.summary), 0);
  ASSERT_LT(summary, bodyLines.size()) << "no summary";
  starts.push_back(summary);
  const std::string ruleGlyph(1, '\xC4');
  for (std::size_t k = 0; k < run.areas.size(); ++k) {
    const char* name = run.areas[k];
    ASSERT_LT(starts[k], starts[k + 1]) << name << " out of order";
    // header, rule, empty line, the point lines, an empty line; then text
    const std::size_t text = starts[k] + (code == "SEX" ? 7 : 6);
    EXPECT_GT(bodyLines[text].size(), 40u) << name << ": " << bodyLines[text];
    int textLines = 0;
    for (std::size_t i = starts[k] + 1; i < starts[k + 1]; ++i) {
      const std::string& l = bodyLines[i];
      const bool frame = l.find("Punkte:") != std::string::npos || l.find(ruleGlyph) != std::string::npos;
      textLines += l.size() >= 40 && !frame;
    }
    EXPECT_GE(textLines, 2) << "section " << name << " has too little text";
  }
  // One summary block for each sub-area, behind the summary's title.
  for (std::size_t k = 0; k < run.areas.size(); ++k) {
    const std::string heading =
        run.summaryHeadings.empty() ? "Teilbereich " + Cp(run.areas[k]) : Cp(run.summaryHeadings[k]);
    int blocks = 0;
    for (std::size_t i = summary; i < bodyLines.size(); ++i) {
      const std::string& l = bodyLines[i];
      blocks += run.summaryHeadings.empty() ? l.starts_with(heading) && l.back() == ':' : l == heading;
    }
    EXPECT_EQ(blocks, 1) << "summary block of " << run.areas[k];
  }
}

INSTANTIATE_TEST_SUITE_P(Tests, AnalyseEvaluation, ::testing::ValuesIn(kWholeRuns),
                         [](const ::testing::TestParamInfo<WholeRun>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zor::shell
