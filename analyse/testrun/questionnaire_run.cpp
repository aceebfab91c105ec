#include "analyse/testrun/questionnaire_run.h"

#include <string.h>

#include <cstdio>
#include <string>

#include "analyse/common/dates.h"
#include "analyse/common/fatal.h"
#include "analyse/common/help_contexts.h"
#include "analyse/common/log.h"
#include "analyse/common/menu_numbers.h"
#include "analyse/persons/data_lock.h"
#include "analyse/persons/person_list.h"
#include "analyse/persons/results_file.h"
#include "analyse/testrun/age_rule.h"
#include "analyse/testrun/answer_sets.h"
#include "analyse/testrun/change_answer.h"
#include "analyse/testrun/condition_scale.h"
#include "analyse/testrun/key_stream.h"
#include "analyse/testrun/passwords.h"
#include "analyse/testrun/question_screen.h"
#include "analyse/testrun/run_guard.h"
#include "analyse/testrun/run_state.h"
#include "analyse/testrun/run_store.h"
#include "platform/cp437.h"
#include "ui/frames.h"
#include "ui/help.h"
#include "ui/key_queue.h"
#include "ui/menu.h"
#include "ui/message.h"
#include "ui/screen.h"

namespace zor::testrun {

using namespace zor::literals;
using persons::ResultRecord;

namespace {

// Question numbers count from 1, so the caller must have checked that question lies in 1 to
// kAnswersLength. The cast makes the byte comparable with the unsigned state constants.
std::uint8_t AnswerState(const ResultRecord& rec, int question) {
  return static_cast<std::uint8_t>(rec.Answers[static_cast<std::size_t>(question - 1)]);
}

// Positions 1..last of Answers that are no longer "X".
int AnsweredCount(const ResultRecord& rec, int last) {
  int n = 0;
  for (int q = 1; q <= last && q <= static_cast<int>(persons::kAnswersLength); ++q) {
    if (AnswerState(rec, q) != persons::kNotAnswered) ++n;
  }
  return n;
}

// Right-aligns to three places, 7 as two blanks and 7; longer numbers are not cut.
std::string PadLeft3(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%3d", value);
  return buffer;
}

void ShowProgress(const RunState& run, const persons::PersonRecord& person) {
  common::LogEvent("Calling test statistics.", 1);
  ui::OpenWindow(3, 1, 1, 80, 24, ui::kFrameDouble);
  ui::SetWindowColors();
  ui::WriteCentered(2, "P E R S Ö N L I C H K E I T S A N A L Y S E"_cp);
  ui::WriteCentered(3, "-------------------------------------------");
  std::string rule(80, static_cast<char>(ui::glyphs::kLightHorizontal));
  rule.front() = static_cast<char>(ui::glyphs::kDoubleVerticalLightRight);
  rule.back() = static_cast<char>(ui::glyphs::kDoubleVerticalLightLeft);
  ui::WriteAt(1, 8, rule);
  ui::WriteAt(2, 9, " Folgende Tests haben Sie bereits          Statistik über Testfortschritt im"_cp);
  ui::WriteAt(2, 10, " abgeschlossen:                            derzeit bearbeiteten Test:");
  ui::WriteAt(2, 12, " Testname                      Anzahl      Test:" + std::string(run.test->displayName));
  ui::WriteAt(2, 13, " " + std::string(36, static_cast<char>(ui::glyphs::kLightHorizontal)));

  const int n = run.test->questionCount;
  // A question skipped by its condition has a stored 0 and so counts as answered here. With 191
  // questions and 48 answered, 143 are open, shown as 25 % and 75 %.
  const int a = AnsweredCount(*run.rec, static_cast<int>(persons::kAnswersLength));
  const int o = n - a;
  ui::WriteAt(45, 13, "Anzahl Fragen:     " + std::to_string(n) + " (=100 %)");
  ui::WriteAt(45, 14, "davon beantwortet: " + PadLeft3(a) + " (=" + PadLeft3(RoundedPercent(a, n)) + " %)");
  ui::WriteAt(45, 15, "davon noch offen:  " + PadLeft3(o) + " (=" + PadLeft3(RoundedPercent(o, n)) + " %)");

  // The counts are indexed by test number, like TestTable.
  const auto counts = persons::CountCompletedRuns(person.PersonId);
  for (int t = 1; t <= kTestCount; ++t) {
    // Drops the leading blank of the display name, as the column already starts at 3.
    ui::WriteAt(3, 13 + t, TestTable[static_cast<std::size_t>(t)].displayName.substr(1));
    ui::WriteAt(35, 13 + t, std::to_string(counts[static_cast<std::size_t>(t)]));
  }
  ui::WaitOkay(70, 20);
  ui::CloseWindow(3);
}

void ShowHeading(RunState& run) {
  const int first = run.current.firstQuestion;
  // A heading that points outside the answers belongs to no question: passed over.
  if (first < 1 || first > static_cast<int>(persons::kAnswersLength)) return;
  // A heading is announced only while its first question is open, so a resumed run does not repeat
  // the headings it has passed.
  if (AnswerState(*run.rec, first) != persons::kNotAnswered) return;
  // Descrambled in place: run.current is replaced as a whole by the next read.
  DescrambleText(run.current.topic);
  ui::MessageOk("Es folgen " + std::to_string(run.current.count) + " Fragen zu folgendem Themengebiet:", "",
                run.current.topic);
}

// A store that a hang-up cannot cut short.
void StoreHeld(const ResultRecord& rec) {
  HoldRunSignals();
  StoreRunRecord(rec);
  ReleaseRunSignals();
}

// A question with a condition lowers that score each time it is drawn, and an
// interruption at it keeps the lowered score. The run is stored so before the
// question waits, so that a hang-up there leaves the same record. (Not for the
// question being changed: its old answer must stay in the file until the new one.)
void StoreConditionShowing(const RunState& run) {
  if (!HasConditionScale(run.current) || run.pendingChange != 0) return;
  if (RunStorePosition() == persons::kNewRun) return;  // nothing stored yet, nothing to keep
  // The drawing is done on a copy. AskQuestion lowers the real score when it shows the question;
  // doing it here as well would lower it twice.
  ResultRecord shown = *run.rec;
  // False means the question will be skipped without waiting for the person, so there is no pause
  // to store for.
  if (!DrawConditionScale(run.current, shown.Score)) return;
  StoreHeld(shown);
}

void AskCurrentQuestion(RunState& run, const persons::PersonRecord& person) {
  ResultRecord& rec = *run.rec;
  const int q = run.current.number;
  // Damaged records are passed over: a number outside Answers, or a set that
  // was never loaded (the question cannot be shown without its answers).
  if (q < 1 || q > static_cast<int>(persons::kAnswersLength)) return;
  if (FindAnswerSet(run.current.AnswerSetId) == nullptr) return;
  if (AnswerState(rec, q) != persons::kNotAnswered) return;

  StoreConditionShowing(run);
  std::int16_t value = 0;
  const int r = AskQuestion(run.current, person.Male, rec.Score, rec.MaxScore, value, run.previous);
  run.previous = -1;
  if (r <= 0) {
    rec.Answers[static_cast<std::size_t>(q - 1)] = static_cast<char>(persons::AnswerByte(value));
    if (run.pendingChange == q) run.pendingChange = 0;
    if (run.pendingChange == 0 && !StoreRunRecord(rec)) run.abort = true;
    ReleaseRunSignals();
    return;
  }
  ReleaseRunSignals();
  if (!run.file.Seek(run.file.Position() - 1)) QuestionFileError(run);
  if (r == kAskHelp) {
    ui::ShowHelpTopic(common::help::kTestInstructions);
  } else if (r == kAskInterrupt) {
    ui::PushHelpContext(common::help::kInterruptTest);
    run.abort = ui::AskYesNo("Test wirklich unterbrechen?", "", "");
    ui::PopHelpContext();
  } else if (r == kAskChangeAnswer) {
    ChangeEarlierAnswer(run);
  } else if (r == kAskStatistics) {
    ShowProgress(run, person);
  }
}

void CompleteRun(ResultRecord& rec) {
  // Open positions are closed with a state of their own, so that they differ from real answers.
  // This includes positions for which the file had no question.
  for (char& c : rec.Answers) {
    if (static_cast<std::uint8_t>(c) == persons::kNotAnswered) c = static_cast<char>(persons::kNeverAnswered);
  }
  rec.Completed = true;
  rec.EndTime = common::PackedNow();
}

// The greeting of a person who has just registered.
void GreetNewPerson(const persons::PersonRecord& person) {
  ui::OpenWindow(1, 1, 2, 80, 24, ui::kFrameDouble);
  ui::SetWindowColors();
  ui::WriteAt(3, 3, person.Male ? "Guten Tag, Herr " + person.Name + "." : "Guten Tag, Frau " + person.Name);
  ui::WriteAt(3, 5, "Herzlich willkommen zur Persönlichkeitsanalyse. Da Sie sich soeben als"_cp);
  ui::WriteAt(3, 6, "Testperson neu eingetragen haben, vermute ich, daß Sie noch nichts über die"_cp);
  ui::WriteAt(3, 7, "Durchführung einer Persönlichkeitsanalyse mit diesem Programm wissen."_cp);
  ui::WriteAt(3, 9, "Wenn diese Vermutung stimmt, dann sollten Sie sich unbedingt zuerst die");
  ui::WriteAt(3, 10, "kleine Einführung durchlesen, die nun gleich auf dem Bildschirm erscheint."_cp);
  ui::WriteAt(3, 12, "Falls Sie die Einführung bereits kennen, zum Beispiel aus dem Handbuch, so"_cp);
  ui::WriteAt(3, 13, "drücken Sie, sobald der Einführungstext erscheint, die Taste <ESC>."_cp);
  ui::WriteAt(3, 15, "Drücken Sie jetzt bitte eine beliebige Taste, um den Einführungstext anzu-"_cp);
  ui::WriteAt(3, 16, "zeigen.");
  ui::ClearKeys();
  // An extended key arrives as 0 and a second code; the second is taken here so that it does not
  // act as a key press in the help text.
  if (ui::GetKey() == 0) ui::GetKey();
  ui::CloseWindow(1);
  ui::ShowHelpTopic(common::help::kTestInstructions);
}

// The resume window; false when the password check fails.
bool ResumeRun(const ResultRecord& rec, const TestInfo& test) {
  common::LogEvent("aborted test continued:" + std::string(test.displayName), 0);
  ui::OpenWindow(1, 1, 2, 80, 24, ui::kFrameDouble);
  ui::SetWindowColors();
  // Counted up to the test's own number of questions, so the remaining number below cannot become
  // negative.
  const int a = AnsweredCount(rec, test.questionCount);
  ui::WriteAt(3, 3, "Sie haben bei der letzten Sitzung einen laufenden Test abgebrochen.");
  ui::WriteAt(3, 5, "           Name des Tests:" + std::string(test.displayName));
  ui::WriteAt(3, 6, "               Testbeginn: " + common::FormatDateTimeLong(rec.StartTime));
  ui::WriteAt(3, 8, "    Anzahl Fragen im Test: " + std::to_string(test.questionCount));
  ui::WriteAt(3, 9, "davon bereits beantwortet: " + std::to_string(a) + " Fragen");
  ui::WriteAt(3, 10, "      noch zu beantworten: " + std::to_string(test.questionCount - a) + " Fragen");
  ui::WriteAt(3, 13, "Drücken Sie die Eingabetaste oder klicken"_cp);
  ui::WriteAt(3, 14, "Sie OKAY an, um diesen Test fortzusetzen.");
  ui::PushHelpContext(common::help::kResumeTest);
  ui::WaitOkay(60, 13);
  ui::PopHelpContext();
  ui::CloseWindow(1);
  // The password is asked after the window is closed. On false StartTest returns without touching
  // the stored run.
  return CheckTestPassword(rec, common::help::kResumePassword, common::help::kWrongResumePassword);
}

// A test for adults chosen for a younger person: said, and the choice stays open.
void RefuseForMinor(const TestInfo& test) {
  const std::string_view name = test.displayName.substr(1, test.displayName.size() - 2);
  ui::MessageOk("Der Test " + std::string(name) + std::string(" ist nur für Erwachsene bestimmt."_cp),
                "Nach dem Geburtsdatum Ihrer Anmeldung sind Sie noch",
                "nicht 18 Jahre alt. Wählen Sie bitte einen anderen Test."_cp);
}

// The choice of the test of a new run; 0 for Esc.
int ChooseTest(const persons::PersonRecord& person) {
  ui::OpenWindow(1, 1, 2, 80, 24, ui::kFrameDouble);
  ui::SetWindowColors();
  ui::WriteAt(3, 3, "Es steht kein abgebrochener Test zur Wiederaufnahme bereit. Der im Folgen-");
  ui::WriteAt(3, 4, "den durchgeführte Test wird bei Frage 1 gestartet."_cp);
  ui::WriteAt(3, 6, "Wählen Sie bitte den Test aus, den Sie bearbeiten wollen. Sie können einen"_cp);
  ui::WriteAt(3, 7, "beliebigen Test auswählen, sollten jedoch versuchen, die Tests in der auf-"_cp);
  ui::WriteAt(3, 8, "geführten Reihenfolge auszuführen."_cp);
  ui::WriteAt(3, 10, "Wählen Sie mit Cursortasten und Eingabetaste oder mit der Maus den gewünsch-"_cp);
  ui::WriteAt(3, 11, "ten Test aus. Mit <ESC> können Sie jetzt noch abbrechen."_cp);
  ui::PushHelpContext(common::help::kChooseTest);
  ui::ShowMenu(common::kMenuTestChoice, 5, 13, true);
  int t = 0;
  for (;;) {
    t = ui::RunMenu(common::kMenuTestChoice);
    const TestInfo* test = FindTest(t);
    if (test == nullptr || MayStartTest(*test, person, common::PackedNow())) break;
    RefuseForMinor(*test);
  }
  ui::HideMenu(common::kMenuTestChoice);
  ui::PopHelpContext();
  ui::CloseWindow(1);
  return FindTest(t) != nullptr ? t : 0;
}

}  // namespace

// Rounds to the nearest whole percent, and exact halves to the even number: 1 of 8 is 12.5 and
// gives 12, 3 of 8 is 37.5 and gives 38. An empty whole gives 0 instead of a division by zero.
int RoundedPercent(int part, int whole) {
  if (whole <= 0) return 0;
  const long long num = static_cast<long long>(part) * 100;
  long long q = num / whole;
  long long r = num % whole;
  // Integer division cuts towards zero, so a negative part leaves a negative remainder. Moving it
  // into 0 to whole - 1 lets the rounding below work for both signs: -1 of 8 becomes -13 with
  // remainder 4 and rounds to -12.
  if (r < 0) {
    r += whole;
    --q;
  }
  if (2 * r > whole || (2 * r == whole && (q % 2 != 0))) ++q;
  return static_cast<int>(q);
}

void InitResult(ResultRecord& rec) { rec = persons::FreshResult(); }

void RunTest(const persons::PersonRecord& person, ResultRecord& rec) {
  RunState run;
  run.test = FindTest(rec.TestNo);
  if (run.test == nullptr) return;
  run.rec = &rec;
  ui::OpenWindow(2, 1, 1, 80, 25, ui::kFrameBlank);
  LoadAnswerSets(run.test->code);
  if (!run.file.Open(run.test->code)) QuestionFileError(run);

  // From its first answer on the run is kept in RESULTS.DAT as an interruption
  // would leave it; before that a hang-up leaves nothing, as Esc in the test
  // choice does, so no empty open run blocks the person's other tests.
  ArmRunGuard(true);

  for (;;) {
    // When readNext is false, run.current already holds the record to handle, and the jump back to
    // the remembered place waits for the following pass. The place is used once and then cleared.
    if (run.returnPosition >= 0 && run.readNext) {
      if (!run.file.Seek(run.returnPosition)) QuestionFileError(run);
      run.returnPosition = -1;
    }
    if (run.readNext && !run.file.ReadNext(run.current)) QuestionFileError(run);
    // Skipping the read holds for one pass only; handling the record below may ask for it again.
    run.readNext = true;

    if (!run.current.IsQuestion()) ShowHeading(run);
    else AskCurrentQuestion(run, person);

    // Tested after the record has been handled, so the last question is still asked. A special
    // function there has moved the position back and the loop goes on.
    if (run.file.AtEnd()) run.abort = true;
    if (run.abort) break;
  }
  // AtEnd, not abort, tells a finished run from an interrupted one, since abort is set in both
  // cases.
  if (run.file.AtEnd()) CompleteRun(rec);
  run.file.Close();
  ui::CloseWindow(2);
}

// The test of the chosen person: resumed, or a new one chosen and begun.
void RunPersonsTest(const persons::PersonRecord& person) {
  ResultRecord rec;
  std::int32_t position = persons::FindOpenRun(person.PersonId, rec);
  const TestInfo* test = position != persons::kNewRun ? FindTest(rec.TestNo) : nullptr;
  if (test != nullptr) {
    if (!ResumeRun(rec, *test)) return;
  } else {
    // No open run (or one of a test this program does not know, which cannot be resumed).
    position = persons::kNewRun;
    InitResult(rec);
    SetTestPassword(rec);
    rec.StartTime = common::PackedNow();
    rec.PersonId = person.PersonId;
    const int t = ChooseTest(person);
    rec.TestNo = static_cast<std::uint8_t>(t);
    if (t == 0) {
      explicit_bzero(rec.Password.data(), rec.Password.size());
      return;
    }
    test = FindTest(t);
    common::LogEvent("new test started: " + std::string(test->displayName), 0);
  }

  BeginRunStore(position);
  RunTest(person, rec);
  StoreHeld(rec);
  EndRunStore();
  ArmRunGuard(false);
  if (RunStoreRefused()) {
    persons::ShowPersonBusy();
    return;
  }

  if (rec.Completed) {
    ui::PushHelpContext(common::help::kTestCompleted);
    ui::MessageOk("Der Test ist abgeschlossen. Sie können das Ergebnis"_cp, "",
                  "nun unter dem Menüpunkt \"Test|Auswerten\" einsehen."_cp);
    ui::PopHelpContext();
    common::LogEvent("Test completed", 1);
  }
}

void StartTest() {
  persons::PersonRecord person;
  bool cancelled = false;
  const bool registered = persons::SelectPerson(person, cancelled);
  if (!registered) {
    if (cancelled) return;
    persons::AppendPerson(person);
  }
  // One session at a time runs a person's test; the lock stays until the
  // run is stored for the last time. Asked at once, before any question.
  if (!persons::LockPersonForTest(person.PersonId)) {
    persons::ShowPersonBusy();
    return;
  }
  if (registered) {
    if (ui::AskYesNo("Wollen Sie vor Testbeginn den Text", "", "zur Testdurchführung lesen?"_cp)) {
      ui::ShowHelpTopic(common::help::kTestInstructions);
    }
  } else {
    GreetNewPerson(person);
  }
  RunPersonsTest(person);
  persons::UnlockPersonForTest();
}

}  // namespace zor::testrun
