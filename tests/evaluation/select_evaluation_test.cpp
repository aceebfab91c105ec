#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "analyse/common/dates.h"
#include "analyse/common/log.h"
#include "analyse/evaluation/result_file.h"
#include "analyse/evaluation/select_evaluation.h"
#include "analyse/persons/records.h"
#include "analyse/testrun/key_stream.h"
#include "analyse/testrun/passwords.h"
#include "analyse/testrun/questionnaire_files.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "tests/evaluation/fixtures.h"
#include "tests/printer/printer_session.h"
#include "tests/support/numbered_report_texts.h"
#include "ui/help.h"

namespace zor::evaluation {
namespace {

using common::LoggedEvent;
using persons::PersonRecord;
using persons::ResultRecord;
using platform::headless::HeadlessBackend;
using printer::testing::FakeChannel;
using printer::testing::RunPrinter;
using testing::CrLfLines;
using zor::testing::TempDir;

// Scan code of the cursor-down key, sent as an extended key.
constexpr std::uint8_t kDown = 80;

std::string Cp(const std::string& utf8) { return platform::Utf8ToCp437(utf8); }

// Centred in 65 columns; a text of even length has the extra blank on the left.
std::string Centered(const std::string& text) {
  // Taking 66 instead of 65 rounds the left half up: 50 characters get 8 blanks on the left and 7
  // on the right. The text must not exceed 65 characters, or the unsigned count for the right side
  // wraps around.
  const std::size_t left = (66 - text.size()) / 2;
  return std::string(left, ' ') + text + std::string(65 - text.size() - left, ' ');
}

// Name and first name are stored in code page 437, as the program reads them.
PersonRecord Person(const char* name, const char* first, int day, int month, int year, bool male, int id) {
  PersonRecord p;
  p.Name = Cp(name);
  p.Vorname = Cp(first);
  p.BirthDay = static_cast<std::int16_t>(day);
  p.BirthMonth = static_cast<std::int16_t>(month);
  p.BirthYear = static_cast<std::int16_t>(year);
  p.Male = male;
  p.PersonId = static_cast<std::int16_t>(id);
  return p;
}

// Every run starts on 12.05.1993 at 13:30, so runs differ in the list by their end time.
ResultRecord MakeRun(int personId, int testNo, bool completed, std::uint32_t end, int scoreA = 0) {
  ResultRecord r = persons::FreshResult();
  r.PersonId = personId;
  r.TestNo = static_cast<std::uint8_t>(testNo);
  r.Completed = completed;
  r.StartTime = common::PackDateTime(1993, 5, 12, 13, 30, 0);
  r.EndTime = end;
  r.Score[0] = static_cast<std::int16_t>(scoreA);
  return r;
}

const std::uint32_t kEnd1 = common::PackDateTime(1993, 5, 12, 14, 7, 0);
const std::uint32_t kEnd2 = common::PackDateTime(1994, 11, 3, 9, 5, 0);
// Used only for runs that must not be offered. Its date then appears nowhere in the list, and one
// search for it covers both of them.
const std::uint32_t kOpenEnd = common::PackDateTime(1999, 1, 1, 0, 0, 0);

// Two persons; runs: Berger's completed EXTINT, his interrupted run, the
// completed Sexualität run of Schmidt-Langenfeld, and a run of a person no
// longer registered.
void WriteRegister(const std::vector<ResultRecord>& extra = {}) {
  // Only the two tests whose runs can be chosen from this register need texts and a question file.
  for (const char* code : {"EXTINT", "SEX"}) {
    zor::testing::WriteNumberedReportTexts(code);
    TempDir::WriteFile(std::string(code) + ".F", std::string(3 * testrun::kQuestionRecordSize, '\0'));
  }
  TempDir::WriteFile("PROBAND.DAT", persons::WritePersonRecord(Person("Berger", "Klaus", 12, 5, 1961, true, 1)) +
                                        persons::WritePersonRecord(Person("Schmidt-Langenfeld", "Maria-Theresia", 5, 3, 1970, false, 2)));
  std::string results;
  for (const ResultRecord& r : extra) results += persons::WriteResultRecord(r);
  // Berger's run becomes the first line of the list and is taken by <ENTER> alone; the run of
  // Schmidt-Langenfeld is one cursor-down further.
  results += persons::WriteResultRecord(MakeRun(1, 1, true, kEnd1, 11));
  results += persons::WriteResultRecord(MakeRun(1, 3, false, kOpenEnd));
  results += persons::WriteResultRecord(MakeRun(2, 2, true, kEnd2, 22));
  // Person 9 has no record in PROBAND.DAT.
  results += persons::WriteResultRecord(MakeRun(9, 4, true, kOpenEnd));
  TempDir::WriteFile("RESULTS.DAT", results);
}

// Collects log events for as long as it lives. The log keeps a pointer to the vector, so the
// destructor withdraws it before the vector is destroyed.
struct Recorder {
  std::vector<LoggedEvent> events;
  Recorder() { common::SetLogEventRecorder(&events); }
  ~Recorder() { common::SetLogEventRecorder(nullptr); }
};

void RunCommand(HeadlessBackend& s) {
  RunPrinter(s, [] {
    testrun::MakeKeyStream();
    ResetResultCounters();
    SelectEvaluation();
  });
}

// Waits for the heading of the list and its help context, so the keys that follow are not sent
// before the list is ready. Returns the session so that the script can go on in the same chain.
HeadlessBackend& UntilTheChoice(HeadlessBackend& s) {
  return s.ExpectText("Testperson════════Testdatum/Zeit════Name des Tests══════════")
      .Expect([] { return ui::CurrentHelpContext() == 908; }, "help context 908");
}

TEST(SelectEvaluation, OffersTheCompletedRunsOfRegisteredPersons) {
  TempDir dir;
  WriteRegister();
  TempDir::WriteFile("ERGEBNIS.TXT", "vorige Auswertung");
  HeadlessBackend s;
  // Names are cut to 23 characters, which leaves "Mari" of "Maria-Theresia". The time in each line
  // is the end of the run, not its start.
  UntilTheChoice(s)
      .ExpectAt(3, 3, "Wählen Sie aus der unteren Liste den Test, dessen Auswertung Sie sehen")
      .ExpectAt(3, 4, "möchten, mit den Cursortasten und <ENTER> oder durch Anklicken mit der")
      .ExpectAt(3, 5, "Maus aus.")
      .ExpectAt(3, 7, "Mit <ESC> oder Anklicken des Schließfeldes mit der Maus können Sie die")
      .ExpectAt(3, 8, "Funktion \"Testauswertung\" abbrechen.")
      .ExpectText("Berger Klaus            12.05.1993 14:07h Extraversion/Introversion    ")
      .ExpectText("Schmidt-Langenfeld Mari 03.11.1994 09:05h Sexualität                   ")
      .ExpectNoText("01.01.1999")  // neither the interrupted run nor the one of nobody
      .Esc()
      .ExpectNoText("Testdatum/Zeit");
  RunCommand(s);
  // Leaving the list with <ESC> must not create or empty the result file.
  EXPECT_EQ(TempDir::ReadFile("ERGEBNIS.TXT"), "vorige Auswertung");
}

// Two persons of one identifier (a counter changed by hand): each of the
// identifier's runs is offered once per person, the last person of the
// register first; runs of identifiers nobody has are not offered; choosing a
// line evaluates the run for the person of that line.
TEST(SelectEvaluation, RunsOfASharedIdentifierAreOfferedOncePerPerson) {
  TempDir dir;
  WriteRegister();
  TempDir::WriteFile("PROBAND.DAT", persons::WritePersonRecord(Person("Erster", "Anton", 1, 1, 1950, true, 5)) +
                                        persons::WritePersonRecord(Person("Fremd", "Fritz", 1, 1, 1951, true, 6)) +
                                        persons::WritePersonRecord(Person("Zweiter", "Bruno", 2, 2, 1952, true, 5)));
  std::string results;
  results += persons::WriteResultRecord(MakeRun(5, 1, true, kEnd1));
  results += persons::WriteResultRecord(MakeRun(77, 1, true, kEnd1));  // nobody's
  results += persons::WriteResultRecord(MakeRun(5, 2, true, kEnd2));
  results += persons::WriteResultRecord(MakeRun(5 + 65536, 1, true, kEnd1));  // no 16-bit identifier
  TempDir::WriteFile("RESULTS.DAT", results);
  HeadlessBackend s;
  UntilTheChoice(s)
      .ExpectAt(4, 11, "Zweiter Bruno           12.05.1993 14:07h Extraversion/Introversion")
      .ExpectAt(4, 12, "Erster Anton            12.05.1993 14:07h Extraversion/Introversion")
      .ExpectAt(4, 13, "Zweiter Bruno           03.11.1994 09:05h Sexualität")
      .ExpectAt(4, 14, "Erster Anton            03.11.1994 09:05h Sexualität")
      .ExpectNoText("Fremd")
      .Extended(kDown)
      .Enter()
      .ExpectText("Darstellung beenden")
      .Esc()
      .ExpectText("Möchten Sie den Text ausdrucken?")
      .Type("n")
      .ExpectText("Der Text ist in der Datei ERGEBNIS.TXT gespeichert.")
      .Enter();
  RunCommand(s);
  EXPECT_NE(TempDir::ReadFile("ERGEBNIS.TXT").find("Erster Anton"), std::string::npos);
  EXPECT_EQ(TempDir::ReadFile("ERGEBNIS.TXT").find("Bruno"), std::string::npos);
}

TEST(SelectEvaluation, NothingCompletedGivesTheNotice) {
  // Once there is no result file at all, and once it holds only an interrupted run; both lead to
  // the same notice.
  for (bool file : {false, true}) {
    TempDir dir;
    WriteRegister();
    if (file) {
      TempDir::WriteFile("RESULTS.DAT", persons::WriteResultRecord(MakeRun(1, 1, false, kEnd1)));
    } else {
      std::filesystem::remove("RESULTS.DAT");
    }
    HeadlessBackend s;
    s.ExpectText("Es wurde noch kein Test abgeschlossen,")
        .ExpectText("der ausgewertet werden könnte.")
        .Expect([] { return ui::CurrentHelpContext() == 907; }, "help context 907")
        .Enter();
    RunCommand(s);
  }
}

TEST(SelectEvaluation, AClickBelowTheLastLineChoosesNothing) {
  TempDir dir;
  WriteRegister();
  HeadlessBackend s;
  // The list has just two lines, so row 20 lies below its last entry. The click closes the list as
  // <ESC> would.
  UntilTheChoice(s).Click(20, 20).ExpectNoText("Testdatum/Zeit");
  RunCommand(s);
  EXPECT_FALSE(TempDir::Exists("ERGEBNIS.TXT"));
}

TEST(ShowEvaluation, CoverPageReportViewAndClosingNotice) {
  TempDir dir;
  WriteRegister();
  Recorder log;
  HeadlessBackend s;
  // Cursor-down moves to the second run. The notice at the end comes even though printing was
  // declined, since the text has already been stored by then.
  UntilTheChoice(s)
      .Extended(kDown)
      .Enter()
      .ExpectText("Mit <ESC> oder <ENTER> Darstellung beenden. Danach kann der")
      .ExpectText("A U S W E R T U N G   D E R")
      .Expect([] { return ui::CurrentHelpContext() == 1000; }, "help context 1000")
      .Esc()
      .ExpectText("Möchten Sie den Text ausdrucken?")
      .Type("n")
      .ExpectText("Der Text ist in der Datei ERGEBNIS.TXT gespeichert.")
      .ExpectText("Er bleibt vorhanden, bis Sie eine erneute Auswertung")
      .ExpectText("aufrufen oder ihn löschen. (Mehr Informationen mit <F1>)")
      .Expect([] { return ui::CurrentHelpContext() == 1001; }, "help context 1001")
      .Enter();
  RunCommand(s);
  // The test name is logged with a blank on either side, hence the double blank after the colon
  // and the one at the end.
  EXPECT_EQ(log.events, (std::vector<LoggedEvent>{{"No password set for this test.", 0},
                                                  {Cp("Name of test:  Sexualität "), 0},
                                                  {"Name of person: Schmidt-Langenfeld Maria-Theresia", 0}}));

  std::vector<std::string> lines = CrLfLines(TempDir::ReadFile("ERGEBNIS.TXT"));
  std::vector<std::string> expected(10, "");
  expected.push_back("\x01         AUSWERTUNG DER");
  expected.insert(expected.end(), 2, "");
  // Wide lines are indented for doubled characters: 5 blanks and 22 letters become 10 and 44
  // columns, which leaves 11 on the right of 65.
  expected.push_back(Cp("\x01     PERSÖNLICHKEITSANALYSE"));
  expected.insert(expected.end(), 2, "");
  expected.push_back(Centered(Cp("Name des Tests:  Sexualität ")));
  expected.insert(expected.end(), 5, "");
  expected.push_back(Centered(Cp("Die Persönlichkeitsanalyse wurde durchgeführt von:")));
  expected.push_back("");
  // The marker is put in front of the centred text and does not count towards its 65 columns.
  expected.push_back("\x02" + Centered("Frau Schmidt-Langenfeld Maria-Theresia,"));
  expected.push_back("");
  expected.push_back("\x02" + Centered(Cp("geboren am: 05 März 1970")));
  expected.insert(expected.end(), 2, "");
  expected.push_back(Centered("Testbeginn: " + common::FormatDateTimeLong(common::PackDateTime(1993, 5, 12, 13, 30, 0))));
  expected.push_back("");
  // "Testende:" is padded to the 12 characters of "Testbeginn: ", so both dates start in the same
  // column if they are equally long.
  expected.push_back(Centered("Testende:   " + common::FormatDateTimeLong(kEnd2)));
  ASSERT_EQ(expected.size(), 32u);
  // The report's first page end completes the cover page.
  expected.insert(expected.end(), 45 - 32, "");
  const std::string title = Cp("Testergebnis im Bereich Sexualität");
  expected.insert(expected.end(), {"", "", std::string(65, '\xC4'), title + std::string(65 - title.size() - 7, ' ') + "Seite 1\f"});
  // Then the report: its first section on page 2.
  expected.push_back(Cp("Ergebnis im Teilbereich \"Selbstzufriedenheit\":"));
  // Only the beginning of the file is compared. The file must be longer than the expected part, so
  // that resize cuts it and does not fill it up with empty lines.
  ASSERT_GT(lines.size(), expected.size());
  lines.resize(expected.size());
  EXPECT_EQ(lines, expected);
}

TEST(ShowEvaluation, JaPrintsTheFile) {
  TempDir dir;
  WriteRegister();
  Recorder log;
  FakeChannel fake;
  HeadlessBackend s;
  // <ENTER> closes the view just as <ESC> does in the test above, and the question about printing
  // follows in both cases.
  UntilTheChoice(s)
      .Enter()
      .ExpectText("Darstellung beenden")
      .Enter()
      .ExpectText("Möchten Sie den Text ausdrucken?")
      .Type("j")
      .ExpectText("Der Text ist in der Datei ERGEBNIS.TXT gespeichert.")
      .Enter();
  RunCommand(s);
  ASSERT_EQ(log.events.size(), 4u);
  // The print event comes after the three for password, test and person, so it is logged only once
  // the question has been answered with yes.
  EXPECT_EQ(log.events[3], (LoggedEvent{"Printing test evaluation.", 1}));
  const std::string bytes = fake.Bytes();
  EXPECT_NE(bytes.find(Cp("        Ergebnis im Teilbereich \"Aktivität\":\r\n")), std::string::npos);
  EXPECT_NE(bytes.find("        A U S W E R T U N G   D E R \r\n"), std::string::npos);  // model 1: no double width
}

// Another session evaluates while this one waits at "ausdrucken?": this one
// prints its own report and is told that the file now holds a later one.
TEST(ShowEvaluation, AReportReplacedMeanwhileIsPrintedAsShownAndSaidToBeGone) {
  TempDir dir;
  WriteRegister();
  FakeChannel fake;
  HeadlessBackend s;
  UntilTheChoice(s)
      .Enter()
      .ExpectText("Darstellung beenden")
      .Enter()
      .ExpectText("Möchten Sie den Text ausdrucken?")
      .Do([] { platform::ReplaceFile("ERGEBNIS.TXT", "Auswertung einer anderen Person\r\n"); })
      .Type("j")
      .ExpectText("Der Text wurde in der Datei ERGEBNIS.TXT gespeichert,")
      .ExpectText("inzwischen aber durch eine spätere Auswertung ersetzt.")
      .ExpectNoText("Er bleibt vorhanden")
      .Enter();
  RunCommand(s);
  const std::string bytes = fake.Bytes();
  EXPECT_NE(bytes.find("        A U S W E R T U N G   D E R \r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("anderen Person"), std::string::npos);
}

// Neither report texts nor question files are laid out: a refused password has to end the command
// before any of them is opened.
TEST(ShowEvaluation, AWrongPasswordTouchesNoFile) {
  TempDir dir;
  ResultRecord guarded = MakeRun(1, 1, true, kEnd1);
  guarded.Password = testrun::StoredPasswordOf("geheim");
  TempDir::WriteFile("PROBAND.DAT", persons::WritePersonRecord(Person("Berger", "Klaus", 12, 5, 1961, true, 1)));
  TempDir::WriteFile("RESULTS.DAT", persons::WriteResultRecord(guarded));
  TempDir::WriteFile("ERGEBNIS.TXT", "vorige Auswertung");
  Recorder log;
  HeadlessBackend s;
  // The typed text ends with a carriage return, which confirms the entry. After the message is
  // acknowledged the command ends without a second attempt.
  UntilTheChoice(s)
      .Enter()
      .ExpectText("Der Test ist mit einem Paßwort geschützt")
      .Expect([] { return ui::CurrentHelpContext() == 2020; }, "help context 2020")
      .Type("falsch\r")
      .ExpectText("Das eingegebene Paßwort war falsch. Hilfe mit <F1>.")
      .Expect([] { return ui::CurrentHelpContext() == 2030; }, "help context 2030")
      .Enter();
  RunCommand(s);
  EXPECT_EQ(log.events, (std::vector<LoggedEvent>{{"Wrong password entered", 1},
                                                  {"No admittance for test  Extraversion/Introversion ", 1},
                                                  {"from test candidate Berger Klaus", 0}}));
  EXPECT_EQ(TempDir::ReadFile("ERGEBNIS.TXT"), "vorige Auswertung");
}

// A report that cannot be stored is not shown and not called saved.
TEST(ShowEvaluation, AFailedStoreShowsItsMessageInsteadOfTheView) {
  TempDir dir;
  WriteRegister();
  TempDir::WriteFile("ERGEBNIS.TXT", "vorige Auswertung");
  HeadlessBackend s;
  // The hook is set only once the list is on the screen, so the choice itself is reached
  // undisturbed. From then on each write reports a full disk while other operations pass. It is
  // removed while the message is still showing.
  UntilTheChoice(s)
      .Do([] { platform::SetFileFaultHook([](platform::FileOp op, std::uint64_t) { return op == platform::FileOp::Write ? ENOSPC : 0; }); })
      .Enter()
      .ExpectText("Fehler beim Schreiben der Datei ERGEBNIS.TXT")
      .ExpectText("Die Auswertung wurde nicht gespeichert.")
      .Do([] { platform::SetFileFaultHook({}); })
      .Enter()
      .ExpectNoText("Fehler beim Schreiben");
  RunCommand(s);
  EXPECT_EQ(s.ScreenText().find("Darstellung beenden"), std::string::npos);
  // The error message contains the same word, but it has been closed by now; a match here could
  // only come from the notice that the text was saved.
  EXPECT_EQ(s.ScreenText().find("gespeichert."), std::string::npos);
  EXPECT_EQ(TempDir::ReadFile("ERGEBNIS.TXT"), "vorige Auswertung");
}

}  // namespace
}  // namespace zor::evaluation

namespace zor::evaluation {
namespace {

// A completed run of a test the program does not know: offered without a
// test name, evaluated into the cover page alone, without a report.
TEST(ShowEvaluation, ARunOfAnUnknownTestGetsTheCoverPageOnly) {
  // Test number 9 lies outside the five known tests, and no report files are laid out for it.
  TempDir dir;
  TempDir::WriteFile("PROBAND.DAT", persons::WritePersonRecord(Person("Berger", "Klaus", 12, 5, 1961, true, 1)));
  TempDir::WriteFile("RESULTS.DAT", persons::WriteResultRecord(MakeRun(1, 9, true, kEnd1)));
  Recorder log;
  HeadlessBackend s;
  UntilTheChoice(s)
      .ExpectText("Berger Klaus            12.05.1993 14:07h" + std::string(29, ' '))
      .Enter()
      .ExpectText("Darstellung beenden")
      .Esc()
      .ExpectText("Möchten Sie den Text ausdrucken?")
      .Type("n")
      .ExpectText("Der Text ist in der Datei ERGEBNIS.TXT gespeichert.")
      .Enter();
  RunCommand(s);
  const std::vector<std::string> lines = CrLfLines(TempDir::ReadFile("ERGEBNIS.TXT"));
  // The cover page keeps its 32 lines: without a report there is no page end to fill it up to 45
  // and add a footer.
  ASSERT_EQ(lines.size(), 32u);
  // Ten empty lines, two headings and the two empty lines after each of them put this line at
  // index 16. With no name to insert, only the label remains and is centred.
  EXPECT_EQ(lines[16], Centered("Name des Tests: "));
  // The log has no entry with a test name here, so only two events are left of the usual three.
  EXPECT_EQ(log.events, (std::vector<LoggedEvent>{{"No password set for this test.", 0},
                                                  {"Name of person: Berger Klaus", 0}}));
}

}  // namespace
}  // namespace zor::evaluation
