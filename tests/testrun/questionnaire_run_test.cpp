// Whole test runs on the headless backend: the command from the person list
// to the stored run, with interruption, resumption, a kill in the middle, the
// change of an earlier answer, the progress window and damaged files.
#include "analyse/testrun/questionnaire_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "analyse/common/dates.h"
#include "analyse/persons/results_file.h"
#include "analyse/testrun/passwords.h"
#include "analyse/testrun/run_store.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "tests/support/session.h"
#include "tests/testrun/fixtures.h"
#include "ui/menu.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace zor::testrun {
namespace {

using persons::ResultRecord;
using platform::headless::HeadlessBackend;
using testing::Person;
using testing::Ready;
using zor::testing::TempDir;

// The program around the command, as the shell sets it up.
int RunCommand(HeadlessBackend& s, const std::function<void()>& body) {
  // Builds the surroundings StartTest expects before it runs: a fresh screen, an empty key buffer,
  // the test menu, the key stream and the answer sets. The return value is that of the session,
  // which is kStopped when the script ends in Stop().
  return zor::testing::RunSession(s, [&] {
    platform::ResetScreen();
    platform::FlushKeys();
    ui::InitScreen();
    ui::InitMenus();
    ui::MouseReset();
    ui::DefineMenu(50000, 2);
    // TestTable is indexed by test number, so the loop starts at 1. The item number equals the
    // test number, and Enter on the first item therefore chooses test 1.
    for (int t = 1; t <= kTestCount; ++t) ui::AddMenuItem(50000, t, TestTable[static_cast<std::size_t>(t)].displayName, 2);
    MakeKeyStream();
    InitAnswerSets();
    body();
    return 0;
  });
}

// The script must be queued completely before this call, because the session plays it while
// StartTest runs.
int StartTestCommand(HeadlessBackend& s) { return RunCommand(s, [] { StartTest(); }); }

// The line editor waits for keys (its cursor is shown only then).
HeadlessBackend& Editing(HeadlessBackend& s) {
  return s.Expect([] { return platform::CursorVisible(); }, "line editor ready");
}

// Waits one more poll of the program: keys typed at a screen that first
// drops the waiting keys must arrive after that.
HeadlessBackend& AfterNextPoll(HeadlessBackend& s) {
  // The counter sits behind a shared_ptr so that copies of the lambda count together. The first
  // poll gives 1 and fails; the second gives 2 and lets the script go on.
  return s.Expect([n = std::make_shared<int>(0)] { return ++*n > 1; }, "one more poll");
}


// The person file is simply the records one after another, in the order given, so the first person
// becomes the first line of the list.
void WritePersons(std::initializer_list<persons::PersonRecord> people) {
  std::string bytes;
  for (const auto& p : people) bytes += persons::WritePersonRecord(p);
  TempDir::WriteFile("PROBAND.DAT", bytes);
}

// Reads the stored runs afresh at every call, so it can also be used while a run is going on. When
// no run has been stored the list is empty, which the hang-up test relies on.
std::vector<ResultRecord> Runs() {
  std::vector<ResultRecord> runs;
  persons::ReadResults(runs);
  return runs;
}

// First line of the list (the only person), no introduction.
void ChoosePerson(HeadlessBackend& s) {
  // This helper and the ones below only queue steps on the backend. Their order must match the
  // order in which the program shows its screens.
  s.ExpectText("Verzeichnete Testpersonen").Enter();
  s.ExpectText("Wollen Sie vor Testbeginn den Text").Type("n");
}

// A new run of the first test of the menu, without password.
void StartNewRun(HeadlessBackend& s) {
  // The answer n skips the password, and Enter takes the first test. The text about no interrupted
  // test appears only if the person has no open run, so this helper does not suit a resumption.
  ChoosePerson(s);
  s.ExpectText("Möchten Sie den Test durch ein Paßwort schützen?").Type("n");
  s.ExpectText("Es steht kein abgebrochener Test zur Wiederaufnahme bereit.").Enter();
}

// The first question of each heading and the count the heading shows.
std::map<int, int> Headings(const zordata::TestSource& test) {
  // Keyed by the first question of each heading, so that AnswerRange can look up whether a heading
  // comes before question q.
  std::map<int, int> out;
  for (const auto& rec : test.records) {
    if (!rec.IsQuestion()) out[rec.firstQuestion] = rec.count;
  }
  return out;
}

// The answer given to question q in these scripts: answers 1..5 in turn.
int AnswerOf(int q) { return q % 5 + 1; }

// Answers questions from..to, acknowledging the headings on the way.
void AnswerRange(HeadlessBackend& s, const std::map<int, int>& headings, int from, int to) {
  for (int q = from; q <= to; ++q) {
    // A heading is expected only directly before its first question. A range that starts later in
    // a topic, as after a resumption, goes straight to the question.
    if (auto h = headings.find(q); h != headings.end()) {
      s.ExpectText("Es folgen " + std::to_string(h->second) + " Fragen zu folgendem Themengebiet:").Enter();
    }
    // Question 1 gets answer 2, question 4 answer 5 and question 5 answer 1, so the answer values
    // vary from question to question.
    Ready(s, q).Type(std::to_string(AnswerOf(q)));
  }
}

// The points a run of these answers collects, from the weights in the source.
void ExpectedPoints(const zordata::TestSource& test, int upTo, std::array<std::int16_t, 26>& score,
                    std::array<std::int16_t, 26>& max) {
  // Adds up the points from the source records, independently of the program, so the stored totals
  // can be compared with it. Questions with a condition get no special treatment here.
  score.fill(0);
  max.fill(0);
  for (const auto& rec : test.records) {
    if (!rec.IsQuestion() || rec.number > upTo) continue;
    // Answer 1 is worth 4 and answer 5 is worth 0. Question 3 gets answer 4 and so the value 1.
    const int value = 4 - (AnswerOf(rec.number) - 1);  // sets list 4 down to 0
    for (int i = 0; i < 26; ++i) {
      const auto w = rec.Weight[static_cast<std::size_t>(i)];
      if (w == 0) continue;
      max[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(max[static_cast<std::size_t>(i)] + 4);
      // A positive weight adds the value and a negative one the rest up to 4, so value 1 counts as
      // 3 on a reversed scale. The size of the weight plays no part.
      score[static_cast<std::size_t>(i)] =
          static_cast<std::int16_t>(score[static_cast<std::size_t>(i)] + (w > 0 ? value : 4 - value));
    }
  }
}

class TestRunTest : public ::testing::Test {
 protected:
  // The test framework builds a new fixture for each test, so each has its own TempDir. The data
  // files are opened by bare names.
  TempDir dir;
};

// Plays the complete first test in one session and compares every stored answer and all 26 totals
// with values worked out from the source.
TEST_F(TestRunTest, AWholeExtintRunAnswersAll191AndCompletes) {
  const zordata::TestSource test = testing::LoadExtint();
  testing::WriteTestFiles(test);
  WritePersons({Person()});
  HeadlessBackend s;
  StartNewRun(s);
  AnswerRange(s, Headings(test), 1, 191);
  s.ExpectText("Der Test ist abgeschlossen. Sie können das Ergebnis").ExpectText("\"Test|Auswerten\"").Enter();
  StartTestCommand(s);
  EXPECT_TRUE(s.ScriptDone());

  const auto runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  const ResultRecord& run = runs[0];
  EXPECT_TRUE(run.Completed);
  EXPECT_EQ(run.TestNo, 1);
  EXPECT_EQ(run.PersonId, 1);
  EXPECT_NE(run.StartTime, 0u);
  EXPECT_NE(run.EndTime, 0u);
  EXPECT_TRUE(run.Password.empty());
  for (int q = 1; q <= 191; ++q) {
    // The cast to unsigned is needed because answer bytes can be above 127, which a signed char
    // would turn negative. AnswerByte gets the value of the answer, not its number.
    ASSERT_EQ(static_cast<std::uint8_t>(run.Answers[static_cast<std::size_t>(q - 1)]),
              persons::AnswerByte(4 - (AnswerOf(q) - 1)))
        << q;
  }
  // The answer string has 255 places. After completion the 64 behind question 191 hold a dash
  // rather than the X of an open question.
  EXPECT_EQ(run.Answers.substr(191), std::string(64, '-'));
  std::array<std::int16_t, 26> score{};
  std::array<std::int16_t, 26> max{};
  ExpectedPoints(test, 191, score, max);
  EXPECT_EQ(run.Score, score);
  EXPECT_EQ(run.MaxScore, max);
  // Each question weighted on a scale adds 4 to its maximum, so 27 questions on scale A give 108.
  EXPECT_EQ(run.MaxScore['A' - 'A'], 27 * 4);
}

// An interruption keeps the run as open: no end time, and X in the places not yet answered.
// Resuming continues the same record, so there is still one run at the end, now completed.
TEST_F(TestRunTest, InterruptedOnTheLastQuestionAndResumed) {
  testing::WriteTestFiles(testing::SmallTest(3));
  WritePersons({Person()});
  {
    HeadlessBackend s;
    StartNewRun(s);
    AnswerRange(s, {{1, 3}}, 1, 2);
    Ready(s, 3).Type("u");
    s.ExpectText("Test wirklich unterbrechen?").Type("j");
    StartTestCommand(s);
    EXPECT_TRUE(s.ScriptDone());
  }
  auto runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FALSE(runs[0].Completed);
  EXPECT_EQ(runs[0].EndTime, 0u);
  EXPECT_EQ(runs[0].Answers[2], 'X');
  // The test has only 3 questions, yet place 4 holds X as well while the run is open. Completion
  // turns it into a dash, as checked at the end.
  EXPECT_EQ(runs[0].Answers[3], 'X');

  HeadlessBackend s;
  ChoosePerson(s);
  // The total of 191 comes from the table of tests, not from the small question file, so 191 - 2 =
  // 189 questions are shown as open.
  s.ExpectText("Sie haben bei der letzten Sitzung einen laufenden Test abgebrochen.")
      .ExpectAt(3, 5, "           Name des Tests: Extraversion/Introversion ")
      .ExpectAt(3, 8, "    Anzahl Fragen im Test: 191")
      .ExpectAt(3, 9, "davon bereits beantwortet: 2 Fragen")
      .ExpectAt(3, 10, "      noch zu beantworten: 189 Fragen")
      .Enter();
  // The heading's first question is answered: no heading, straight to question 3.
  Ready(s, 3).ExpectNoText("Es folgen").Type("5");
  s.ExpectText("Der Test ist abgeschlossen.").Enter();
  StartTestCommand(s);
  runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].Completed);
  EXPECT_EQ(static_cast<std::uint8_t>(runs[0].Answers[2]), persons::AnswerByte(0));
  EXPECT_EQ(runs[0].Answers[3], '-');
  // The maximum of 12 is 3 questions at 4 points, so the totals of the first session were carried
  // into the second.
  EXPECT_EQ(runs[0].MaxScore[0], 12);
}

// Since answers are stored as they are given, a session that ends without warning leaves questions
// 1 to 30 on file and 31 open. The next command offers that run for resumption.
TEST_F(TestRunTest, KilledInTheMiddleLosesNoAnswer) {
  const zordata::TestSource test = testing::LoadExtint();
  testing::WriteTestFiles(test);
  WritePersons({Person(false)});
  const auto headings = Headings(test);
  {
    HeadlessBackend s;
    StartNewRun(s);
    AnswerRange(s, headings, 1, 30);
    Ready(s, 31).Stop();  // the terminal is gone while question 31 waits
    EXPECT_EQ(StartTestCommand(s), HeadlessBackend::kStopped);
  }
  auto runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FALSE(runs[0].Completed);
  for (int q = 1; q <= 30; ++q) {
    EXPECT_EQ(static_cast<std::uint8_t>(runs[0].Answers[static_cast<std::size_t>(q - 1)]),
              persons::AnswerByte(4 - (AnswerOf(q) - 1)))
        << q;
  }
  EXPECT_EQ(runs[0].Answers[30], 'X');

  HeadlessBackend s;
  ChoosePerson(s);
  s.ExpectText("davon bereits beantwortet: 30 Fragen").Enter();
  // The same headings are passed again; only those whose first question is 31 or later are
  // expected.
  AnswerRange(s, headings, 31, 191);
  s.ExpectText("Der Test ist abgeschlossen.").Enter();
  StartTestCommand(s);
  runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].Completed);
  std::array<std::int16_t, 26> score{};
  std::array<std::int16_t, 26> max{};
  ExpectedPoints(test, 191, score, max);
  // The totals must equal those of a run without a break. An answer counted twice or lost at the
  // stop would show here.
  EXPECT_EQ(runs[0].Score, score);
  EXPECT_EQ(runs[0].MaxScore, max);
}

// Looks into the result file while the run is still going on. The new run enters the file with its
// first answer, in front of the older one, and later writes replace it there instead of adding
// another record.
TEST_F(TestRunTest, EveryAnswerIsStoredAtOnceNewRunFirstThenInPlace) {
  testing::WriteTestFiles(testing::SmallTest(3));
  WritePersons({Person(true, 1), Person(false, 2)});
  ResultRecord older;
  older.PersonId = 2;
  older.TestNo = 2;
  older.Completed = true;
  older.Answers = std::string(255, '-');
  TempDir::WriteFile("RESULTS.DAT", persons::WriteResultRecord(older));
  HeadlessBackend s;
  StartNewRun(s);
  s.ExpectText("Es folgen 3 Fragen").Enter();
  // Do runs its function while question 1 waits for its answer, so the file is seen exactly
  // between two steps of the run.
  Ready(s, 1).Do([] {
    // Nothing of the new run before its first answer.
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].PersonId, 2);
  }).Type("2");
  Ready(s, 2).Do([] {
    // Inserted with its first answer, in front of the older run.
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].PersonId, 1);
    EXPECT_EQ(static_cast<std::uint8_t>(runs[0].Answers[0]), persons::AnswerByte(3));
    // The stored record already has the totals that belong to its answers: one answer, maximum 4.
    EXPECT_EQ(runs[0].MaxScore[0], 4);
    EXPECT_EQ(runs[1].PersonId, 2);
  }).Type("u");
  s.ExpectText("Test wirklich unterbrechen?").Type("j");
  StartTestCommand(s);
  const auto runs = Runs();
  // Still two runs after the interruption, and the older one is unchanged in second place.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].PersonId, 2);
  EXPECT_EQ(runs[1].TestNo, 2);
}

TEST_F(TestRunTest, AHangUpBeforeTheFirstAnswerWritesNothing) {
  testing::WriteTestFiles(testing::SmallTest(3));
  WritePersons({Person()});
  // The session stops at three points before the first answer: at the heading, at question 1, and
  // in the progress window opened from question 1.
  const std::function<void(HeadlessBackend&)> endings[] = {
      [](HeadlessBackend& s) { s.ExpectText("Es folgen 3 Fragen").Stop(); },
      [](HeadlessBackend& s) {
        s.ExpectText("Es folgen 3 Fragen").Enter();
        Ready(s, 1).Stop();
      },
      [](HeadlessBackend& s) {
        s.ExpectText("Es folgen 3 Fragen").Enter();
        Ready(s, 1).Type("s");
        s.ExpectText("Statistik über Testfortschritt").Stop();
      },
  };
  for (const auto& end : endings) {
    HeadlessBackend s;
    StartNewRun(s);
    end(s);
    EXPECT_EQ(StartTestCommand(s), HeadlessBackend::kStopped);
    EXPECT_TRUE(Runs().empty());
  }
  // So the person is not held to an empty run: the next command starts afresh.
  HeadlessBackend s;
  // StartNewRun expects the text that no interrupted test exists, so it would fail here if one of
  // the endings above had left a record.
  StartNewRun(s);
  s.ExpectText("Es folgen 3 Fragen").Enter();
  Ready(s, 1).Type("1");
  Ready(s, 2).Stop();
  StartTestCommand(s);
  ASSERT_EQ(Runs().size(), 1u);
  EXPECT_EQ(static_cast<std::uint8_t>(Runs()[0].Answers[0]), persons::AnswerByte(4));
}

// Ten questions; question 3 counts reversed on A and straight on B.
zordata::TestSource TenWithAReversedThird() {
  zordata::TestSource test = testing::SmallTest(10);
  // Record 0 is the heading, so index 3 is question 3.
  test.records[3] = testing::PlainQuestion(3, "Frage Nummer 3 des Probetests.", "-AB");
  return test;
}

// Goes back from question 10 to question 3, changes the answer and then finishes. The first
// answer's points must be taken out before the new ones are added; a second run that gives the new
// answer at once supplies the numbers to compare with.
TEST_F(TestRunTest, ChangingAnEarlierAnswer) {
  testing::WriteTestFiles(TenWithAReversedThird());
  WritePersons({Person()});
  HeadlessBackend s;
  StartNewRun(s);
  AnswerRange(s, {{1, 10}}, 1, 9);  // question 3: answer 4, value 1
  Ready(s, 10).Type("a");
  s.ExpectText("Antwort auf bereits vergangene Frage ändern")
      .ExpectText("Sie beantworten gerade die Frage Nummer 10.")
      .Type("j");
  s.ExpectText("1 bis 9.").ExpectText("Bitte Fragenummer eingeben (1 bis 9):");
  // Only questions before the current one can be changed, so 10 is refused just like 0, 999 and an
  // empty entry. After each message the line editor is ready again.
  for (const char* wrong : {"10", "0", "999", ""}) {
    Editing(s).Type(std::string(wrong) + "\r");
    s.ExpectText("FEHLER! Die eingegebene Fragenummer muß im ange-").Enter();
  }
  // Entries with other characters than digits get a message of their own, and the input starts
  // again.
  Editing(s).Type("3a\r").ExpectText("FEHLER! Die eingegebene Fragennummer darf nur").ExpectText("aus Ziffern bestehen.").Enter();
  Editing(s).Type("3\r");
  Ready(s, 3)
      .ExpectAt(30, 2, "Zuerst gegebene Antwort: Nummer 4")
      .ExpectAttr(3, 16, 0xCF)
      .ExpectText("Alte Frage bearbeiten - Sonderfunktionen sind gesperrt")
      .Type("1");  // value 4 now
  // After the change the run returns to question 10, which has not been answered yet, with its
  // buttons back in use.
  Ready(s, 10).ExpectText("STATISTIK").Type("1");
  s.ExpectText("Der Test ist abgeschlossen.").Enter();
  StartTestCommand(s);
  const auto changed = Runs();
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(static_cast<std::uint8_t>(changed[0].Answers[2]), persons::AnswerByte(4));

  // The new answer replaces the first: the points are those of a run that
  // gave it from the start.
  std::filesystem::remove("RESULTS.DAT");
  HeadlessBackend direct;
  StartNewRun(direct);
  AnswerRange(direct, {{1, 10}}, 1, 2);
  Ready(direct, 3).Type("1");
  AnswerRange(direct, {}, 4, 9);
  Ready(direct, 10).Type("1");
  direct.ExpectText("Der Test ist abgeschlossen.").Enter();
  StartTestCommand(direct);
  const auto straight = Runs();
  ASSERT_EQ(straight.size(), 1u);
  EXPECT_EQ(changed[0].Score, straight[0].Score);
  EXPECT_EQ(changed[0].MaxScore, straight[0].MaxScore);
  // The change does not raise the maximum: ten questions on scale A stay at 40. On scale B,
  // question 3 is the only one, and its score goes from 1 to 4, while its reversed share on A
  // drops from 3 to 0.
  EXPECT_EQ(changed[0].MaxScore[0], 10 * 4);
  EXPECT_EQ(changed[0].MaxScore[1], 4);
  EXPECT_EQ(changed[0].Score[1], 4);
}

// Whatever the first answer to question 3 was (the keys list the values 4
// down to 0; it counts on A reversed and on B), the changed run ends with the
// points of a run that gave the new answer from the start.
TEST_F(TestRunTest, AChangedAnswerFromAnyFirstValueEndsWithTheNewAnswersPoints) {
  testing::WriteTestFiles(TenWithAReversedThird());
  WritePersons({Person()});
  const struct {
    const char* first;
    const char* changed;
  } cases[] = {{"5", "2"}, {"5", "5"}, {"5", "1"}, {"1", "5"}, {"2", "4"}};
  auto run = [](const char* third, const char* changedTo) {
    std::filesystem::remove("RESULTS.DAT");
    HeadlessBackend s;
    StartNewRun(s);
    AnswerRange(s, {{1, 10}}, 1, 2);
    Ready(s, 3).Type(third);
    AnswerRange(s, {}, 4, 9);
    if (changedTo != nullptr) {
      Ready(s, 10).Type("a");
      s.ExpectText("Sie beantworten gerade die Frage Nummer 10.").Type("j");
      Editing(s.ExpectText("Bitte Fragenummer eingeben (1 bis 9):")).Type("3\r");
      Ready(s, 3).ExpectText("Alte Frage bearbeiten - Sonderfunktionen sind gesperrt").Type(changedTo);
    }
    Ready(s, 10).Type("1");
    s.ExpectText("Der Test ist abgeschlossen.").Enter();
    StartTestCommand(s);
    const auto runs = Runs();
    return runs.size() == 1 ? runs[0] : ResultRecord{};
  };
  for (const auto& c : cases) {
    const ResultRecord changed = run(c.first, c.changed);
    const ResultRecord straight = run(c.changed, nullptr);
    EXPECT_EQ(changed.Answers, straight.Answers) << c.first << " changed to " << c.changed;
    EXPECT_EQ(changed.Score, straight.Score) << c.first << " changed to " << c.changed;
    EXPECT_EQ(changed.MaxScore, straight.MaxScore) << c.first << " changed to " << c.changed;
    EXPECT_EQ(changed.MaxScore[1], 4) << c.first << " changed to " << c.changed;
  }
}

// Covers the ways out of a change that alter nothing: no earlier question, the answer n, Escape at
// the number, and a number without a question. After each of them the current question is asked
// again.
TEST_F(TestRunTest, ChangeOnTheFirstQuestionEscapeAndAMissingNumber) {
  zordata::TestSource test = testing::SmallTest(4);
  // Index 3 is question 3, since the heading comes first. The run goes from question 2 straight to
  // 4, while the input still offers 1 to 3.
  test.records.erase(test.records.begin() + 3);  // no question 3
  testing::WriteTestFiles(test);
  WritePersons({Person()});
  HeadlessBackend s;
  StartNewRun(s);
  s.ExpectText("Es folgen 4 Fragen").Enter();
  Ready(s, 1).Type("a");
  s.ExpectText("Die aktuelle Frage ist die erste Frage des Tests. Ein")
      .ExpectText("Fragen beantwortet wurden.")
      .ExpectRow(25, "Drücken Sie <ENTER> oder <O>")  // keys before the button are dropped
      .Enter();
  Ready(s, 1).Type("1");
  Ready(s, 2).Type("1");
  Ready(s, 4).Type("a");
  s.ExpectText("Sie beantworten gerade die Frage Nummer 4.").Type("n");
  Ready(s, 4).Type("a");
  s.ExpectText("Sie beantworten gerade die Frage Nummer 4.").Type("j");
  Editing(s.ExpectText("Bitte Fragenummer eingeben (1 bis 3):")).Esc();
  s.ExpectText("Abbruch auf Ihren Wunsch. Es wird keine").Enter();
  Ready(s, 4).Type("a");
  s.ExpectText("Sie beantworten gerade die Frage Nummer 4.").Type("j");
  Editing(s.ExpectText("Bitte Fragenummer eingeben (1 bis 3):")).Type("3\r");
  s.ExpectText("Die angegebene Frage wurde nicht gefunden.").Enter();
  Ready(s, 4).Type("2");
  s.ExpectText("Der Test ist abgeschlossen.").Enter();
  StartTestCommand(s);
  const auto runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  // Three questions were asked, so the maximum is 12. The missing question 3 leaves a dash in its
  // place once the run is completed.
  EXPECT_EQ(runs[0].MaxScore[0], 3 * 4);
  EXPECT_EQ(runs[0].Answers[2], '-');
}

// The window combines the progress of the open run with the number of completed runs for each
// test. Two completed runs of test 1 and one of test 2 are counted for person 1; the open run and
// the one of person 2 are not.
TEST_F(TestRunTest, ProgressWindowFor100Of191) {
  testing::WriteTestFiles(testing::LoadExtint());
  WritePersons({Person()});
  ResultRecord done;
  done.PersonId = 1;
  done.TestNo = 1;
  done.Completed = true;
  done.Answers = std::string(255, '-');
  ResultRecord otherPerson = done;
  otherPerson.PersonId = 2;
  ResultRecord doneSex = done;
  doneSex.TestNo = 2;
  ResultRecord open = persons::FreshResult();
  open.PersonId = 1;
  open.TestNo = 1;
  // The first 100 places get an answer of value 2 and the others remain open, so the run resumes
  // at question 101.
  for (int q = 1; q <= 100; ++q) open.Answers[static_cast<std::size_t>(q - 1)] = static_cast<char>(persons::AnswerByte(2));
  TempDir::WriteFile("RESULTS.DAT", persons::WriteResultRecord(open) + persons::WriteResultRecord(done) +
                                        persons::WriteResultRecord(done) + persons::WriteResultRecord(otherPerson) +
                                        persons::WriteResultRecord(doneSex));
  HeadlessBackend s;
  ChoosePerson(s);
  s.ExpectText("davon bereits beantwortet: 100 Fragen").ExpectText("noch zu beantworten: 91 Fragen").Enter();
  Ready(s, 101).Type("s");
  s.ExpectText("P E R S Ö N L I C H K E I T S A N A L Y S E")
      .ExpectAt(45, 13, "Anzahl Fragen:     191 (=100 %)")
      .ExpectAt(45, 14, "davon beantwortet: 100 (= 52 %)")
      .ExpectAt(45, 15, "davon noch offen:   91 (= 48 %)")
      .ExpectAt(2, 12, " Testname                      Anzahl      Test: Extraversion/Introversion ")
      .ExpectAt(3, 14, "Extraversion/Introversion ")
      .ExpectAt(35, 14, "2")
      .ExpectAt(3, 15, "Sexualität ")
      .ExpectAt(35, 15, "1")
      .ExpectAt(35, 16, "0")
      .ExpectAt(1, 8, "╟")
      .Enter();
  Ready(s, 101).Type("u");
  s.ExpectText("Test wirklich unterbrechen?").Type("j");
  StartTestCommand(s);
  EXPECT_EQ(RoundedPercent(100, 191), 52);
  EXPECT_EQ(RoundedPercent(91, 191), 48);
  EXPECT_EQ(RoundedPercent(1, 8), 12);  // 12.5: to the even neighbour
  EXPECT_EQ(RoundedPercent(3, 8), 38);  // 37.5
  // A total of 0 gives 0 percent instead of a division by zero.
  EXPECT_EQ(RoundedPercent(5, 0), 0);
}

// Escape in the test menu ends the command before a run exists, so no result file is created.
TEST_F(TestRunTest, EscapeInTheTestChoiceWritesNothing) {
  testing::WriteTestFiles(testing::SmallTest(2));
  WritePersons({Person()});
  HeadlessBackend s;
  ChoosePerson(s);
  s.ExpectText("Möchten Sie den Test durch ein Paßwort schützen?").Type("n");
  s.ExpectText("Es steht kein abgebrochener Test").Esc();
  StartTestCommand(s);
  EXPECT_TRUE(s.ScriptDone());
  EXPECT_FALSE(TempDir::Exists("RESULTS.DAT"));
}

// The small test under the code SEX as well, the second of the menu.
void WriteSmallTestsOneAndTwo(int n) {
  zordata::TestSource sex = testing::SmallTest(n);
  sex.code = "SEX";
  testing::WriteTestFiles(testing::SmallTest(n));
  testing::WriteTestFiles(sex);
}

persons::PersonRecord BornOn(int day, int month, int year) {
  persons::PersonRecord p = Person(false);
  p.BirthDay = static_cast<std::int16_t>(day);
  p.BirthMonth = static_cast<std::int16_t>(month);
  p.BirthYear = static_cast<std::int16_t>(year);
  return p;
}

// To the test choice and down to Sexualität.
void ChooseSexualitaet(HeadlessBackend& s) {
  ChoosePerson(s);
  s.ExpectText("Möchten Sie den Test durch ein Paßwort schützen?").Type("n");
  s.ExpectText("Es steht kein abgebrochener Test").Extended(80).Enter();
}

TEST_F(TestRunTest, SexualitaetIsRefusedTheDayBeforeThe18thBirthdayAndTheChoiceStaysOpen) {
  WriteSmallTestsOneAndTwo(1);
  struct Day {
    platform::DateTime today;
    persons::PersonRecord person;
  } days[] = {
      {{2027, 5, 11, 2, 23, 50, 0, 0}, BornOn(12, 5, 2009)},
      {{2026, 2, 28, 6, 12, 0, 0, 0}, BornOn(29, 2, 2008)},  // 2026 has no 29 February
  };
  for (const Day& day : days) {
    std::filesystem::remove("RESULTS.DAT");
    WritePersons({day.person});
    {
      HeadlessBackend s;
      s.SetClock(day.today);
      ChooseSexualitaet(s);
      s.ExpectText("Der Test Sexualität ist nur für Erwachsene bestimmt.")
          .ExpectText("nicht 18 Jahre alt.")
          .Enter();
      // Still the choice: Esc leaves it, and nothing is stored.
      s.ExpectText("Es steht kein abgebrochener Test").ExpectNoText("nur für Erwachsene").Esc();
      StartTestCommand(s);
      EXPECT_TRUE(s.ScriptDone());
      EXPECT_FALSE(TempDir::Exists("RESULTS.DAT"));
    }
    HeadlessBackend s;
    s.SetClock(day.today);
    ChooseSexualitaet(s);
    s.ExpectText("nur für Erwachsene").Enter();
    s.ExpectText("Es steht kein abgebrochener Test").ExpectNoText("nur für Erwachsene").Extended(72).Enter();  // another test
    s.ExpectText("Es folgen 1 Fragen").Enter();
    Ready(s, 1).Type("1");
    s.ExpectText("Der Test ist abgeschlossen.").Enter();
    StartTestCommand(s);
    EXPECT_TRUE(s.ScriptDone());
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].TestNo, 1);
  }
}

TEST_F(TestRunTest, SexualitaetFromThe18thBirthdayOn) {
  WriteSmallTestsOneAndTwo(1);
  struct Day {
    platform::DateTime today;
    persons::PersonRecord person;
  } days[] = {
      {{2027, 5, 12, 3, 0, 1, 0, 0}, BornOn(12, 5, 2009)},
      {{2026, 3, 1, 0, 0, 1, 0, 0}, BornOn(29, 2, 2008)},
  };
  for (const Day& day : days) {
    std::filesystem::remove("RESULTS.DAT");
    WritePersons({day.person});
    HeadlessBackend s;
    s.SetClock(day.today);
    ChooseSexualitaet(s);
    s.ExpectText("Es folgen 1 Fragen").ExpectNoText("nur für Erwachsene").Enter();
    Ready(s, 1).Type("1");
    s.ExpectText("Der Test ist abgeschlossen.").Enter();
    StartTestCommand(s);
    EXPECT_TRUE(s.ScriptDone());
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0].TestNo, 2);
    EXPECT_TRUE(Runs()[0].Completed);
  }
}

TEST_F(TestRunTest, AnInterruptedSexualitaetRunOfAMinorIsResumed) {
  WriteSmallTestsOneAndTwo(2);
  WritePersons({BornOn(1, 1, 2015)});
  ResultRecord open = persons::FreshResult();
  open.PersonId = 1;
  open.TestNo = 2;
  open.StartTime = common::PackDateTime(2026, 12, 1, 10, 0, 0);
  open.Answers[0] = static_cast<char>(persons::AnswerByte(3));
  TempDir::WriteFile("RESULTS.DAT", persons::WriteResultRecord(open));
  HeadlessBackend s;
  ChoosePerson(s);
  s.ExpectText("Sie haben bei der letzten Sitzung einen laufenden Test abgebrochen.")
      .ExpectAt(3, 5, "           Name des Tests: Sexualität ")
      .Enter();
  Ready(s, 2).ExpectNoText("nur für Erwachsene").Type("2");
  s.ExpectText("Der Test ist abgeschlossen.").Enter();
  StartTestCommand(s);
  EXPECT_TRUE(s.ScriptDone());
  ASSERT_EQ(Runs().size(), 1u);
  EXPECT_TRUE(Runs()[0].Completed);
  EXPECT_EQ(Runs()[0].TestNo, 2);
}

// A run protected by a password can be resumed only with that password. After a wrong entry the
// command ends, and the result file must be the same byte for byte.
TEST_F(TestRunTest, WrongPasswordOnResumeChangesNothing) {
  testing::WriteTestFiles(testing::SmallTest(2));
  WritePersons({Person()});
  {
    HeadlessBackend s;
    ChoosePerson(s);
    s.ExpectText("Möchten Sie den Test durch ein Paßwort schützen?").Type("j");
    Editing(s.ExpectText("Geben Sie ein Paßwort ein")).Type("Geheim\r");
    s.ExpectText("Paßwort wurde vergeben.").Enter();
    s.ExpectText("Es steht kein abgebrochener Test").Enter();
    s.ExpectText("Es folgen 2 Fragen").Enter();
    // Interrupting at question 1 stores the run although no answer was given, unlike a hang-up at
    // the same place. The rest of the test depends on this record.
    Ready(s, 1).Type("u");
    s.ExpectText("Test wirklich unterbrechen?").Type("j");
    StartTestCommand(s);
    EXPECT_TRUE(s.ScriptDone());
  }
  const std::string before = TempDir::ReadFile("RESULTS.DAT");
  ASSERT_EQ(Runs().size(), 1u);
  // The password was typed in mixed case but is stored as the form of its capitals, so case does
  // not matter when it is entered again.
  EXPECT_EQ(Runs()[0].Password, StoredPasswordOf("GEHEIM"));
  {
    HeadlessBackend s;
    ChoosePerson(s);
    s.ExpectText("Sie haben bei der letzten Sitzung").Enter();
    s.ExpectText("Der Test ist mit einem Paßwort geschützt").ExpectNoText("Geheim");
    Editing(s).Type("geheimnis\r");
    s.ExpectText("Das eingegebene Paßwort war falsch. Hilfe mit <F1>.").Enter();
    StartTestCommand(s);
    EXPECT_TRUE(s.ScriptDone());
  }
  EXPECT_EQ(TempDir::ReadFile("RESULTS.DAT"), before);
  HeadlessBackend s;
  ChoosePerson(s);
  s.ExpectText("Sie haben bei der letzten Sitzung").Enter();
  Editing(s.ExpectText("Der Test ist mit einem Paßwort geschützt")).Type("GEHEIM\r");
  s.ExpectText("Es folgen 2 Fragen").Enter();  // its first question is still open
  Ready(s, 1).Type("1");
  Ready(s, 2).Type("1");
  s.ExpectText("Der Test ist abgeschlossen.").Enter();
  StartTestCommand(s);
  EXPECT_TRUE(Runs()[0].Completed);
}

// Without a person file the command begins with the form for a new person, and the test then
// follows greeting, introduction and run. It does this once for each form of address.
TEST_F(TestRunTest, ANewPersonIsGreetedAndRegistered) {
  testing::WriteTestFiles(testing::SmallTest(1));
  for (bool male : {true, false}) {
    // Removing all three files before each round makes it start from nothing, so the new person
    // gets number 1 both times. Removing a file that does not exist is no error.
    std::filesystem::remove("PROBAND.DAT");
    std::filesystem::remove("RESULTS.DAT");
    std::filesystem::remove("IDNUMBER.CNT");
    HeadlessBackend s;
    s.ExpectText("Bitte geben Sie Ihren Namen, Ihr Geschlecht und Ihr Geburtsdatum ein.")
        .Type(std::string(male ? "Müller" : "Schulz") + "\tJürgen\t7\t5\t1960\t" + (male ? "m" : "w") + "\t\x1b")
        .ExpectText("Angezeigte Daten okay?")
        .Type("j");
    s.ExpectAt(3, 3, male ? "Guten Tag, Herr Müller." : "Guten Tag, Frau Schulz ")
        .ExpectAt(3, 5, "Herzlich willkommen zur Persönlichkeitsanalyse. Da Sie sich soeben als")
        .ExpectAt(3, 16, "zeigen.");
    // The greeting first drops waiting keys, so a key sent at the moment its text appears could be
    // lost. Waiting one more poll puts it after that.
    AfterNextPoll(s).Extended(72);  // any key, an extended one too
    // The introduction: no help files here, so the viewer says so.
    s.ExpectText("Hilfestellung kann nicht gegeben werden.").Enter();
    s.ExpectText("Möchten Sie den Test durch ein Paßwort schützen?").Type("n");
    s.ExpectText("Es steht kein abgebrochener Test").Enter();
    s.ExpectText("Es folgen 1 Fragen").Enter();
    Ready(s, 1).Type("1");
    s.ExpectText("Der Test ist abgeschlossen.").Enter();
    StartTestCommand(s);
    EXPECT_TRUE(s.ScriptDone());
    std::vector<persons::PersonRecord> people;
    ASSERT_TRUE(persons::ReadPersons(people));
    ASSERT_EQ(people.size(), 1u);
    EXPECT_EQ(people[0].PersonId, 1);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].PersonId, 1);
    EXPECT_TRUE(runs[0].Completed);
  }
}

// Help opened by letter or by extended key 59 leads back to the same question. A question whose
// condition is not met is passed over without being drawn, so question 3 follows question 1.
TEST_F(TestRunTest, HelpFromTheQuestionAndQuestionsSkippedByTheirCondition) {
  zordata::TestSource test = testing::SmallTest(3);
  test.records[2].ConditionScale = 'Q';  // question 2: scale Q has no points, never shown
  testing::WriteTestFiles(test);
  WritePersons({Person()});
  HeadlessBackend s;
  StartNewRun(s);
  s.ExpectText("Es folgen 3 Fragen").Enter();
  Ready(s, 1).Type("h");
  s.ExpectText("Hilfestellung kann nicht gegeben werden.").Enter();
  Ready(s, 1).Extended(59);
  s.ExpectText("Hilfestellung kann nicht gegeben werden.").Enter();
  Ready(s, 1).Type("1");
  Ready(s, 3).Type("1");
  s.ExpectText("Der Test ist abgeschlossen.").Enter();
  StartTestCommand(s);
  const auto runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  // The skipped question is stored as an answer of value 0, not left open, so a resumption would
  // not stop at it.
  EXPECT_EQ(static_cast<std::uint8_t>(runs[0].Answers[1]), 202);  // skipped: value 0
  // Only the two questions that were shown count towards the maximum: 2 * 4 = 8.
  EXPECT_EQ(runs[0].MaxScore[0], 8);
}

// A hang-up at a question with a condition leaves what an interruption there
// would: its score lowered by the showing, the question still open.
TEST_F(TestRunTest, KilledAtAConditionQuestionKeepsItsScoreAsAnInterruptionWould) {
  zordata::TestSource test = testing::SmallTest(3);
  // Answer 1 to question 1 brings 4 points on A, which meets the condition. Showing question 2
  // then lowers A to 3.
  test.records[2].ConditionScale = 'A';  // question 2, asked while A has points
  testing::WriteTestFiles(test);
  WritePersons({Person()});
  std::int16_t interruptedScore = 0;
  {
    HeadlessBackend s;
    StartNewRun(s);
    s.ExpectText("Es folgen 3 Fragen").Enter();
    Ready(s, 1).Type("1");  // value 4 on A
    Ready(s, 2).Type("u");
    s.ExpectText("Test wirklich unterbrechen?").Type("j");
    StartTestCommand(s);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    interruptedScore = runs[0].Score[0];
  }
  EXPECT_EQ(interruptedScore, 3);
  std::filesystem::remove("RESULTS.DAT");
  {
    HeadlessBackend s;
    StartNewRun(s);
    s.ExpectText("Es folgen 3 Fragen").Enter();
    Ready(s, 1).Type("1");
    // There is no chance to store anything after the stop. The lowered score must already be on
    // file while the question waits, or 4 would be found instead of 3.
    Ready(s, 2).Stop();  // the terminal is gone while question 2 waits
    EXPECT_EQ(StartTestCommand(s), HeadlessBackend::kStopped);
  }
  const auto runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].Score[0], interruptedScore);
  // Showing a question with a condition lowers only the score. The maximum keeps the 4 from
  // question 1.
  EXPECT_EQ(runs[0].MaxScore[0], 4);
  EXPECT_EQ(runs[0].Answers[1], 'X');
}

// --- damaged test files ----------------------------------------------------------

std::string StopWords(HeadlessBackend& s) {
  // Runs the command and returns the final message that the program left when it stopped.
  RunCommand(s, [] { StartTest(); });
  return s.LastWords();
}

// The missing file is noticed only after person, password and test were chosen. The message names
// the file, and no run is stored because no answer was given.
TEST_F(TestRunTest, AMissingQuestionFileStopsAndWritesNothing) {
  testing::WriteTestFiles(testing::SmallTest(2));
  std::filesystem::remove("EXTINT.F");
  WritePersons({Person()});
  HeadlessBackend s;
  StartNewRun(s);
  const std::string words = StopWords(s);
  EXPECT_NE(words.find("Kann Datei EXTINT.F nicht lesen."), std::string::npos) << words;
  EXPECT_FALSE(TempDir::Exists("RESULTS.DAT"));
}

// Records that can be read but make no sense are passed over: question numbers 300 and -4, answer
// sets 50 and 0, and headings that start at question 0 or 999. Question 6 therefore follows
// question 3, and the run can still be completed.
TEST_F(TestRunTest, DamagedRecordsArePassedOverAndACutFileStopsWithTheAnswersKept) {
  zordata::TestSource test = testing::SmallTest(3);
  test.records.push_back(testing::PlainQuestion(300, "Nummer außerhalb."));
  test.records.push_back(testing::PlainQuestion(-4, "Negative Nummer."));
  test.records.push_back(testing::PlainQuestion(4, "Unbekannter Antwortsatz.", "A", 50));
  test.records.push_back(testing::PlainQuestion(5, "Satz null.", "A", 0));
  test.records.push_back(testing::PlainTopic("Kaputt", 0, 1));
  test.records.push_back(testing::PlainTopic("Kaputt", 999, 1));
  test.records.push_back(testing::PlainQuestion(6, "Letzte Frage."));
  testing::WriteTestFiles(test);
  WritePersons({Person()});
  {
    HeadlessBackend s;
    StartNewRun(s);
    AnswerRange(s, {{1, 3}}, 1, 3);
    Ready(s, 6).ExpectNoText("Kaputt").Type("1");
    s.ExpectText("Der Test ist abgeschlossen.").Enter();
    StartTestCommand(s);
    EXPECT_TRUE(s.ScriptDone());
  }
  auto runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].Completed);
  // Questions 4 and 5 were passed over for their answer sets. They hold a dash after completion,
  // not the value 0 of a question skipped by its condition.
  EXPECT_EQ(runs[0].Answers[3], '-');
  EXPECT_EQ(runs[0].Answers[4], '-');

  // A partial record at the end: the run stops there, with what was answered stored.
  std::filesystem::remove("RESULTS.DAT");
  std::string f = TempDir::ReadFile("EXTINT.F");
  // Keeps the heading and question 1 and 100 bytes of question 2. Question 1 can be answered;
  // reading the next record then fails.
  TempDir::WriteFile("EXTINT.F", f.substr(0, 2 * kQuestionRecordSize + 100));
  HeadlessBackend s;
  StartNewRun(s);
  s.ExpectText("Es folgen 3 Fragen").Enter();
  Ready(s, 1).Type("3");
  const std::string words = StopWords(s);
  EXPECT_NE(words.find("Kann Datei EXTINT.F nicht lesen."), std::string::npos) << words;
  runs = Runs();
  ASSERT_EQ(runs.size(), 1u);
  // Answer 3 has value 2. It was stored when it was given, so it is still there although the
  // program stopped with an error.
  EXPECT_EQ(static_cast<std::uint8_t>(runs[0].Answers[0]), persons::AnswerByte(2));
}

}  // namespace
}  // namespace zor::testrun
