// Two real analyse in one folder, each in a terminal of its own: both
// register at the same moment, both answer at the same time, both want the
// same person's test, and one prints its evaluation after the other has
// evaluated someone else. Every person and every answer is there afterwards.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "analyse/common/dates.h"
#include "analyse/persons/data_lock.h"
#include "analyse/persons/records.h"
#include "analyse/persons/results_file.h"
#include "analyse/printer/printer.h"
#include "tests/persons/fixtures.h"
#include "tests/support/analyse_in_tmux.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using zor::persons::PersonRecord;
using zor::persons::ResultRecord;
using zor::testing::TmuxSession;
using zor::testing::TempDir;

PersonRecord Person(const char* name, const char* first, bool male, int id) {
  PersonRecord p;
  p.Name = name;
  p.Vorname = first;
  p.BirthDay = 12;
  p.BirthMonth = 5;
  p.BirthYear = 1961;
  p.Male = male;
  p.PersonId = static_cast<std::int16_t>(id);
  return p;
}

// The files as the program reads them, with the folder as current directory.
struct Files {
  std::vector<PersonRecord> persons;
  std::vector<ResultRecord> runs;
};
Files Read(const fs::path& dir) {
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  zor::persons::CloseDataLocks();
  Files f;
  zor::persons::ReadPersons(f.persons);
  zor::persons::ReadResults(f.runs);
  zor::persons::CloseDataLocks();
  fs::current_path(old);
  return f;
}

const ResultRecord* RunOf(const Files& f, int personId) {
  for (const ResultRecord& r : f.runs) {
    if (r.PersonId == personId && !r.Completed) return &r;
  }
  return nullptr;
}

// The persons' list of the test command: the line at index (from 0) chosen.
void ChooseListLine(TmuxSession& t, int index) {
  zor::testing::OpenTestCommand(t);
  ASSERT_TRUE(t.WaitFor("Verzeichnete Testpersonen")) << t.Screen();
  for (int i = 0; i < index; ++i) t.Keys("Down");
  t.Keys("Enter");
}

void FillForm(TmuxSession& t, const std::vector<std::string>& values) {
  for (const std::string& v : values) {
    t.Type(v);
    t.Keys("Tab");
  }
  t.Keys("Escape");
}

// From the greeting of a new person to the first question of EXTINT.
void FromTheGreetingToTheTest(TmuxSession& t) {
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("Hilfe: Einführung")) << t.Screen();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("durch ein Paßwort schützen?")) << t.Screen();
  t.Keys("n");
  ASSERT_TRUE(t.WaitFor("Es steht kein abgebrochener Test")) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Es folgen 24 Fragen")) << t.Screen();
  t.Keys("Enter");
}

// Questions from..to answered in turn, one in each terminal.
void AnswerInTurn(TmuxSession& a, TmuxSession& b, int from, int to) {
  for (int q = from; q <= to; ++q) {
    for (TmuxSession* t : {&a, &b}) {
      ASSERT_TRUE(t->WaitFor("Frage/Aussage Nummer " + std::to_string(q) + ":")) << t->Screen();
      t->Keys(std::to_string(q % 5 + 1));
    }
  }
}

void Interrupt(TmuxSession& t, int atQuestion) {
  ASSERT_TRUE(t.WaitFor("Frage/Aussage Nummer " + std::to_string(atQuestion) + ":")) << t.Screen();
  t.Type("u");
  ASSERT_TRUE(t.WaitFor("Test wirklich unterbrechen?")) << t.Screen();
  t.Type("j");
  ASSERT_TRUE(t.WaitFor(zor::testing::kMenuStatus)) << t.Screen();
}

void ExpectAnswered(const Files& f, int personId, int upTo) {
  const ResultRecord* run = RunOf(f, personId);
  ASSERT_NE(run, nullptr) << "no open run of person " << personId;
  for (int q = 1; q <= upTo; ++q) {
    EXPECT_EQ(static_cast<std::uint8_t>(run->Answers[static_cast<std::size_t>(q - 1)]),
              zor::persons::AnswerByte(4 - q % 5))
        << "person " << personId << ", question " << q;
  }
  EXPECT_EQ(run->Answers[static_cast<std::size_t>(upTo)], 'X') << "person " << personId;
}

void ResumeAt(TmuxSession& t, int index, int question) {
  ChooseListLine(t, index);
  ASSERT_TRUE(t.WaitFor("Wollen Sie vor Testbeginn den Text")) << t.Screen();
  t.Keys("n");
  ASSERT_TRUE(t.WaitFor("Sie haben bei der letzten Sitzung einen laufenden Test abgebrochen.")) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Frage/Aussage Nummer " + std::to_string(question) + ":")) << t.Screen();
}

// Test / Auswerten up to the question whether to print, for the line at index.
void EvaluateUpToPrinting(TmuxSession& t, int index) {
  t.Keys("M-t");
  ASSERT_TRUE(t.WaitFor(" Auswerten ")) << t.Screen();
  t.Type("a");
  ASSERT_TRUE(t.WaitFor("Testperson")) << t.Screen();
  for (int i = 0; i < index; ++i) t.Keys("Down");
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Darstellung beenden")) << t.Screen();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Möchten Sie den Text ausdrucken?")) << t.Screen();
}

TEST(SessionsInTmux, TwoProgramsInOneFolderLoseNothing) {
  if (!zor::testing::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  for (const char* f : {"analyse", "EXTINT.F", "EXTINT.A", "EXTINT.I", "EXTINT.W"}) {
    ASSERT_TRUE(fs::exists(fs::path(ZOR_RUN_DIR) / f)) << f << " is not in " << ZOR_RUN_DIR;
  }
  const zor::testing::FreshRunDir dir(
      {"PRINTER.OPT", "ZOR.LOG", "PROBAND.DAT", "RESULTS.DAT", "IDNUMBER.CNT", "ERGEBNIS.TXT", "DRUCK.PRN"});
  TempDir::WriteFile((dir.Path() / "PROBAND.DAT").string(), zor::persons::WritePersonRecord(Person("Berger", "Klaus", true, 1)) +
                                                                zor::persons::WritePersonRecord(Person("Wagner", "Clara", false, 2)));
  TempDir::WriteFile((dir.Path() / "IDNUMBER.CNT").string(), zor::persons::WriteIdCounter(3));
  TempDir::WriteFile((dir.Path() / "RESULTS.DAT").string(),
                     zor::persons::WriteResultRecord(zor::persons::testing::CompletedExtintRun(1)) + zor::persons::WriteResultRecord(zor::persons::testing::CompletedExtintRun(2)));
  zor::printer::ResetPrinterSettings();
  zor::printer::SetPrinterTarget("DRUCK.PRN");
  TempDir::WriteFile((dir.Path() / "PRINTER.OPT").string(), zor::printer::PackPrinterSettings());

  TmuxSession a("./analyse", dir.Path());
  TmuxSession b("./analyse", dir.Path());
  zor::testing::StartToMenu(a);
  zor::testing::StartToMenu(b);

  // Both register at the same moment: two persons, two identifiers.
  ChooseListLine(a, 2);
  ChooseListLine(b, 2);
  ASSERT_TRUE(a.WaitFor("Bitte geben Sie Ihren Namen")) << a.Screen();
  ASSERT_TRUE(b.WaitFor("Bitte geben Sie Ihren Namen")) << b.Screen();
  FillForm(a, {"Neumann", "Anna", "1", "2", "1980", "w"});
  FillForm(b, {"Otto", "Bernd", "3", "4", "1970", "m"});
  ASSERT_TRUE(a.WaitFor("Angezeigte Daten okay?")) << a.Screen();
  ASSERT_TRUE(b.WaitFor("Angezeigte Daten okay?")) << b.Screen();
  a.Type("j");
  b.Type("j");
  ASSERT_TRUE(a.WaitFor("Guten Tag, Frau Neumann")) << a.Screen();
  ASSERT_TRUE(b.WaitFor("Guten Tag, Herr Otto.")) << b.Screen();
  Files f = Read(dir.Path());
  ASSERT_EQ(f.persons.size(), 4u);
  std::set<std::int16_t> ids;
  for (const PersonRecord& p : f.persons) ids.insert(p.PersonId);
  EXPECT_EQ(ids, (std::set<std::int16_t>{1, 2, 3, 4}));
  const int anna = f.persons[2].Name == "Neumann" ? f.persons[2].PersonId : f.persons[3].PersonId;
  const int bernd = anna == f.persons[2].PersonId ? f.persons[3].PersonId : f.persons[2].PersonId;
  const int annaLine = f.persons[2].Name == "Neumann" ? 2 : 3;
  const int berndLine = 5 - annaLine;

  // Both answer at the same time, then both interrupt.
  FromTheGreetingToTheTest(a);
  FromTheGreetingToTheTest(b);
  AnswerInTurn(a, b, 1, 6);
  Interrupt(a, 7);
  Interrupt(b, 7);
  f = Read(dir.Path());
  EXPECT_EQ(f.runs.size(), 4u);
  ExpectAnswered(f, anna, 6);
  ExpectAnswered(f, bernd, 6);

  // The same person chosen in both: the second is turned away.
  ResumeAt(a, annaLine, 7);
  ChooseListLine(b, annaLine);
  ASSERT_TRUE(b.WaitFor("anderen Bildschirm bearbeitet.")) << b.Screen();
  b.Keys("Enter");
  ASSERT_TRUE(b.WaitFor(zor::testing::kMenuStatus)) << b.Screen();
  // ... and takes the other person's test, answered beside the first.
  ResumeAt(b, berndLine, 7);
  AnswerInTurn(a, b, 7, 9);
  Interrupt(a, 10);
  Interrupt(b, 10);
  f = Read(dir.Path());
  EXPECT_EQ(f.runs.size(), 4u);
  ExpectAnswered(f, anna, 9);
  ExpectAnswered(f, bernd, 9);

  // One evaluates and waits at the printing question; the other evaluates
  // someone else meanwhile; the first prints its own report and is told that
  // the file now holds a later one.
  EvaluateUpToPrinting(a, 0);
  EvaluateUpToPrinting(b, 1);
  b.Type("n");
  ASSERT_TRUE(b.WaitFor("Der Text ist in der Datei ERGEBNIS.TXT gespeichert.")) << b.Screen();
  b.Keys("Enter");
  a.Type("j");
  ASSERT_TRUE(a.WaitFor("inzwischen aber durch eine spätere Auswertung ersetzt.")) << a.Screen();
  a.Keys("Enter");

  zor::testing::ExitThroughTheMenu(a);
  zor::testing::ExitThroughTheMenu(b);
  const std::string report = TempDir::ReadFile((dir.Path() / "ERGEBNIS.TXT").string());
  const std::string printout = TempDir::ReadFile((dir.Path() / "DRUCK.PRN").string());
  EXPECT_NE(report.find("Frau Wagner Clara"), std::string::npos);
  EXPECT_NE(printout.find("Herrn Berger Klaus"), std::string::npos);
  EXPECT_EQ(printout.find("Wagner"), std::string::npos);
  f = Read(dir.Path());
  EXPECT_EQ(f.persons.size(), 4u);
  ExpectAnswered(f, anna, 9);
  ExpectAnswered(f, bernd, 9);
  for (const auto& e : fs::directory_iterator(dir.Path())) {
    EXPECT_FALSE(e.path().filename().string().starts_with(".RESULTS.DAT.")) << e.path();
  }
}

}  // namespace

// Another program holds the data lock longer than the quiet wait: the notice
// shows, and once the lock is given back the program goes on by itself,
// though no key was pressed meanwhile.
TEST(SessionsInTmux, AWaitForTheLockEndsWhenTheLockIsGivenBack) {
  if (!zor::testing::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ASSERT_TRUE(fs::exists(fs::path(ZOR_RUN_DIR) / "analyse"));
  const zor::testing::FreshRunDir dir({"PRINTER.OPT", "ZOR.LOG", "PROBAND.DAT", "IDNUMBER.CNT", "ANALYSE.LCK"});
  TmuxSession t("./analyse", dir.Path());
  zor::testing::StartToMenu(t);

  const int fd = ::open((dir.Path() / "ANALYSE.LCK").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 1;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
  zor::testing::OpenTestCommand(t);
  ASSERT_TRUE(t.WaitFor("Bitte warten")) << t.Screen();
  // Past the waits that grow while nothing happens on the terminal.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ::close(fd);  // gives the lock back
  EXPECT_TRUE(t.WaitFor("Bitte warten", false)) << t.Screen();
  EXPECT_TRUE(t.WaitFor("Geschlecht:")) << t.Screen();
}
