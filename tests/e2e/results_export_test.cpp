// zordata results on a register with a real evaluation: the CSV read back by
// Python's csv module, its points held against the report's own figures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/printout_fixture.h"

namespace zor::testing {
namespace {

namespace fs = std::filesystem;

using Row = std::map<std::string, std::string>;

// The rows as Python's csv.DictReader reads them.
std::vector<Row> ReadCsvWithPython(const std::string& file) {
  const std::string script =
      "import csv,sys\n"
      "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
      "    for r in csv.DictReader(f):\n"
      "        print('\\x1e'.join(k + '\\x1f' + v for k, v in r.items()))\n";
  TempDir::WriteFile("read.py", script);
  int code = -1;
  const std::string out = Output("python3 read.py " + Quote(file), &code);
  EXPECT_EQ(code, 0) << out;
  std::vector<Row> rows;
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end - at);
    at = end == std::string::npos ? out.size() : end + 1;
    Row row;
    std::size_t from = 0;
    while (from <= line.size()) {
      const std::size_t sep = line.find('\x1e', from);
      const std::string pair = line.substr(from, sep == std::string::npos ? std::string::npos : sep - from);
      const std::size_t unit = pair.find('\x1f');
      if (unit != std::string::npos) row[pair.substr(0, unit)] = pair.substr(unit + 1);
      if (sep == std::string::npos) break;
      from = sep + 1;
    }
    rows.push_back(row);
  }
  return rows;
}

// "Ergebnis im Teilbereich "X":" → the points of 100 the report shows.
std::map<std::string, std::string> ReportPoints(const std::string& report) {
  std::map<std::string, std::string> points;
  const std::string head = "Ergebnis im Teilbereich \"", mine = "Von Ihnen erreichte Punkte:";
  for (std::size_t at = report.find(head); at != std::string::npos; at = report.find(head, at + 1)) {
    const std::size_t nameEnd = report.find("\":", at);
    const std::string name = platform::Cp437ToUtf8(report.substr(at + head.size(), nameEnd - at - head.size()));
    const std::size_t p = report.find(mine, nameEnd) + mine.size();
    std::string figure = report.substr(p, report.find(" von 100", p) - p);
    figure.erase(0, figure.find_first_not_of(' '));
    points[name] = figure;
  }
  return points;
}

class ResultsExport : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyExtintFiles();
    persons::PersonRecord other;
    other.Name = platform::Utf8ToCp437("Müller, \"Hans\"");
    other.Vorname = "Eva";
    other.BirthDay = 29;
    other.BirthMonth = 2;
    other.BirthYear = 1980;
    other.PersonId = 2;
    TempDir::WriteFile("PROBAND.DAT", persons::WritePersonRecord(Berger()) + persons::WritePersonRecord(other));
    persons::ResultRecord open = persons::FreshResult();
    open.PersonId = 2;
    open.TestNo = 3;  // POLITIK, interrupted
    open.StartTime = common::PackDateTime(2026, 12, 24, 18, 5, 30);
    open.Answers[0] = static_cast<char>(persons::AnswerByte(4));
    persons::ResultRecord secret = CompletedExtint();
    secret.PersonId = 2;
    for (const char c : std::string("geheim")) secret.Password += static_cast<char>(~c);
    TempDir::WriteFile("RESULTS.DAT", persons::WriteResultRecord(CompletedExtint()) +
                                          persons::WriteResultRecord(open) + persons::WriteResultRecord(secret));
    HeadlessBackend s;
    RunPrintSession(s, [] { WriteBergerEvaluation(); });
    report_ = TempDir::ReadFile("ERGEBNIS.TXT");
  }

  std::string Zordata(const std::string& args, int& code) {
    return Output(Quote(std::string(ZOR_RUN_DIR) + "/zordata") + " results " + args + " 2>&1", &code);
  }

  TempDir dir_;  // first: everything below happens inside it
  std::string report_;
};

TEST_F(ResultsExport, OneRowPerRunWithThePointsTheReportShows) {
  int code = -1;
  const std::string said = Zordata(". ergebnisse.csv", code);
  ASSERT_EQ(code, 0) << said;
  EXPECT_NE(said.find("1 Durchführung(en) mit Paßwort nicht ausgegeben (mit --all aufnehmen).\n"), std::string::npos) << said;
  struct stat st {};
  ASSERT_EQ(::stat("ergebnisse.csv", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  const std::string bytes = TempDir::ReadFile("ergebnisse.csv");
  EXPECT_TRUE(bytes.starts_with("Name,Vorname,Geburtsdatum,Geschlecht,Test,Beginn,Ende,Abgeschlossen,EXTINT Aktivität Score,"));
  EXPECT_EQ(Output("file -b --mime-encoding ergebnisse.csv"), "utf-8\n");

  const std::vector<Row> rows = ReadCsvWithPython("ergebnisse.csv");
  ASSERT_EQ(rows.size(), 2u);
  const Row& berger = rows[0];
  EXPECT_EQ(berger.at("Name"), "Berger");
  EXPECT_EQ(berger.at("Vorname"), "Klaus");
  EXPECT_EQ(berger.at("Geburtsdatum"), "1961-07-02");
  EXPECT_EQ(berger.at("Geschlecht"), "m");
  EXPECT_EQ(berger.at("Test"), "EXTINT");
  EXPECT_EQ(berger.at("Beginn"), "2026-11-03T09:30:00");
  EXPECT_EQ(berger.at("Ende"), "2026-11-03T10:12:00");
  EXPECT_EQ(berger.at("Abgeschlossen"), "ja");
  const std::map<std::string, std::string> shown = ReportPoints(report_);
  ASSERT_EQ(shown.size(), 7u);
  for (const auto& [area, points] : shown) {
    EXPECT_EQ(berger.at("EXTINT " + area + " Punkte"), points) << area;
    EXPECT_FALSE(berger.at("EXTINT " + area + " Score").empty()) << area;
    EXPECT_EQ(berger.at("EXTINT " + area + " MaxScore"), "40") << area;
  }
  EXPECT_EQ(berger.at("POLITIK Rassismus Punkte"), "");

  const Row& mueller = rows[1];
  EXPECT_EQ(mueller.at("Name"), "Müller, \"Hans\"");
  EXPECT_EQ(mueller.at("Geburtsdatum"), "1980-02-29");
  EXPECT_EQ(mueller.at("Geschlecht"), "w");
  EXPECT_EQ(mueller.at("Test"), "POLITIK");
  EXPECT_EQ(mueller.at("Beginn"), "2026-12-24T18:05:30");
  EXPECT_EQ(mueller.at("Ende"), "");
  EXPECT_EQ(mueller.at("Abgeschlossen"), "nein");
  EXPECT_EQ(mueller.count("EXTINT Frage 1"), 0u) << "answers only with --answers";
}

TEST_F(ResultsExport, AnswersAndProtectedRunsOnRequestButNeverAPassword) {
  int code = -1;
  const std::string said = Zordata("--answers --all . alle.csv", code);
  ASSERT_EQ(code, 0) << said;
  EXPECT_NE(said.find("Warnung: 1 Durchführung(en) mit Paßwort ausgegeben; die Datei nur Berechtigten geben.\n"), std::string::npos)
      << said;
  const std::vector<Row> rows = ReadCsvWithPython("alle.csv");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].at("EXTINT Frage 1"), "1");
  EXPECT_EQ(rows[0].at("EXTINT Frage 5"), "5");
  EXPECT_EQ(rows[0].at("EXTINT Frage 191"), "1");
  EXPECT_EQ(rows[1].at("POLITIK Frage 1"), "4");
  EXPECT_EQ(rows[1].at("POLITIK Frage 2"), "");
  EXPECT_EQ(rows[1].at("EXTINT Frage 1"), "");
  EXPECT_EQ(rows[2].at("Name"), "Müller, \"Hans\"");
  const std::string bytes = TempDir::ReadFile("alle.csv");
  EXPECT_EQ(bytes.find("geheim"), std::string::npos);
  std::string stored;
  for (const char c : std::string("geheim")) stored += static_cast<char>(~c);
  EXPECT_EQ(bytes.find(stored), std::string::npos);
  for (const auto& [key, value] : rows[2]) {
    EXPECT_EQ(key.find("Paßwort"), std::string::npos) << key;
    EXPECT_EQ(key.find("Password"), std::string::npos) << key;
  }
}

TEST_F(ResultsExport, TheLineCountIsGoodGerman) {
  fs::create_directory("einer");
  TempDir::WriteFile("einer/PROBAND.DAT", persons::WritePersonRecord(Berger()));
  TempDir::WriteFile("einer/RESULTS.DAT", persons::WriteResultRecord(CompletedExtint()));
  int code = -1;
  const std::string one = Zordata("einer eine.csv", code);
  EXPECT_EQ(code, 0) << one;
  EXPECT_NE(one.find("eine.csv: 1 Zeile\n"), std::string::npos) << one;
  const std::string two = Zordata(". zwei.csv", code);
  EXPECT_NE(two.find("zwei.csv: 2 Zeilen\n"), std::string::npos) << two;
}

TEST_F(ResultsExport, WrongCallsAndUnusableFilesSayWhy) {
  int code = -1;
  EXPECT_NE(Zordata(".", code).find("Aufruf: zordata results"), std::string::npos);
  EXPECT_EQ(code, 2);
  Zordata("--schnell . x.csv", code);
  EXPECT_EQ(code, 2);
  fs::create_directory("leer");
  EXPECT_NE(Zordata("leer x.csv", code).find("In diesem Ordner gibt es keine Testergebnisse."), std::string::npos);
  EXPECT_EQ(code, 1);
  EXPECT_NE(Zordata(". fehlt/x.csv", code).find("Den Ordner gibt es nicht."), std::string::npos);
  EXPECT_EQ(code, 1);
  // A link to nothing would create a file wherever it points. (Never a link
  // to a real file outside the test: as root every file is the user's own.)
  fs::create_symlink("nirgends.csv", "link.csv");
  EXPECT_NE(Zordata(". link.csv", code).find("Symbolische Verweise werden hier nicht verfolgt."), std::string::npos);
  EXPECT_EQ(code, 1);
}

}  // namespace
}  // namespace zor::testing
