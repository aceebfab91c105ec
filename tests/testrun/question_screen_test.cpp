/*
 * Drives AskQuestion and TakeBackAnswer against a scripted headless terminal and checks the cells
 * drawn, the result, the scores and the pauses. A script of expectations, keys and clicks is
 * queued on the backend first; the session then plays it while the question waits for input.
 * AskQuestion reports an answer as its negated number, a special function as 1 to 4, and 0 when
 * the question was not shown. Scores and maxima are arrays indexed by scale letter, passed in by
 * the caller, so what one call adds or lowers is still there for the next.
 */
#include "analyse/testrun/question_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

#include "analyse/common/settings.h"
#include "platform/screen.h"
#include "tests/support/session.h"
#include "tests/testrun/fixtures.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace zor::testrun {
namespace {

using platform::headless::HeadlessBackend;
using testing::FiveAnswers;
using testing::PlainQuestion;
using testing::PlainSet;

// One call of the question screen on the headless backend, with the set and
// the question scrambled as the files hold them.
struct Ask {
  // Run scrambles copies of rec and set and leaves the members plain. One Ask can therefore be run
  // twice, with scores and maxima carried over from the first call.
  QuestionRecord rec;
  AnswerSetRecord set = FiveAnswers();
  std::int16_t previous = -1;
  bool male = true;
  ScaleArray scores{};
  ScaleArray maxima{};
  // Neither -99 is a value the tests expect, so a call that leaves value or result unwritten
  // cannot pass for one that returned 0.
  std::int16_t value = -99;
  int result = -99;

  // Sets up screen, mouse, key stream and answer sets, then asks the one question. The set goes
  // into AnswerSets only after InitAnswerSets has run, and MakeKeyStream comes before the first
  // DescrambleText.
  int Run(HeadlessBackend& session) {
    return zor::testing::RunSession(session, [&] {
      ui::InitScreen();
      ui::MouseReset();
      MakeKeyStream();
      InitAnswerSets();
      AnswerSetRecord scrambled = set;
      // DescrambleText is applied to plain text here to produce the scrambled form; the same
      // function undoes it, which is why the tests can expect readable text on the screen.
      DescrambleText(scrambled.caption);
      for (auto& t : scrambled.text) DescrambleText(t);
      AnswerSets[static_cast<std::size_t>(set.id)] = scrambled;
      QuestionRecord q = rec;
      DescrambleText(q.textMale);
      DescrambleText(q.textFemale);
      result = AskQuestion(q, male, scores, maxima, value, previous);
      return 0;
    });
  }
};

using testing::Ready;

// Index of scale B in the score arrays, which is 1; scale A is index 0.
std::size_t B() { return 'B' - 'A'; }

TEST(AskQuestion, DrawsFrameQuestionAnswersAndButtons) {
  HeadlessBackend s;
  Ask ask;
  ask.rec = PlainQuestion(17, "Ich gehe gern auf Feste und Feiern.");
  std::string screen;
  // The screen text is captured while the question waits, before the key is sent, because the
  // chosen answer's row is inverted afterwards.
  Ready(s, 17).Do([&] { screen = s.ScreenText(); }).Type("2");
  ask.Run(s);
  EXPECT_EQ(ask.result, -2);
  EXPECT_EQ(ask.value, 3);
  std::istringstream rows(screen);
  // Element 0 stays unused so that the index equals the screen row, counted from 1.
  std::string row[26];
  for (int r = 1; r <= 25; ++r) std::getline(rows, row[r]);
  EXPECT_EQ(row[1], "┌" + std::string() + [] { std::string s; for (int i = 0; i < 78; ++i) s += "─"; return s; }() + "┐");
  // A frame character takes three bytes in UTF-8, so substr(0, 3) is exactly the first column.
  EXPECT_EQ(row[7].substr(0, 3), "├");
  EXPECT_EQ(row[23].substr(0, 3), "╞");
  EXPECT_EQ(row[25].substr(0, 3), "└");
  EXPECT_NE(row[2].find("│Frage/Aussage Nummer 17:"), std::string::npos);
  EXPECT_NE(row[5].find("│ Ich gehe gern auf Feste und Feiern."), std::string::npos);  // one line: middle row
  EXPECT_NE(row[8].find("│ Mögliche Antworten:"), std::string::npos);
  // Answers stand on every second row: answer n is on row 8 + 2n, so answer 1 is on row 10 and
  // answer 5 on row 18.
  EXPECT_NE(row[10].find("│   1   trifft völlig zu"), std::string::npos);
  EXPECT_NE(row[18].find("  5   trifft gar nicht zu"), std::string::npos);
  EXPECT_NE(row[24].find("│      STATISTIK        ANTWRT ÄNDERN      UNTERBRECHUNG       <F1>  HILFE     │"),
            std::string::npos)
      << row[24];
}

// Positions are given as column, then row. An attribute holds the foreground in its low four bits
// and the background above them, so 0x4F is bright white on red and 0x0E yellow on black.
TEST(AskQuestion, ColoursAndTheFlashOfTheChosenAnswer) {
  HeadlessBackend s;
  Ask ask;
  ask.rec = PlainQuestion(3, "Eine Frage.");
  Ready(s, 3)
      .ExpectAttr(1, 1, 0x07)
      .ExpectAttr(2, 4, 0x1E)
      .ExpectAttr(79, 6, 0x1E)
      .ExpectAttr(3, 10, 0x4F)
      .ExpectAttr(9, 10, 0x0E)
      .ExpectAttr(5, 24, 0x41)
      .ExpectAttr(8, 24, 0x4F)
      .ExpectAttr(64, 24, 0x4F)
      .ExpectAttr(70, 24, 0x4F)
      .ExpectAttr(71, 24, 0x41)
      .Type("2");
  // The cells are read after the session, so they show the flash as the question left it: answer 2
  // on row 12 is still inverted, for example 0x4F ^ 127 = 0x30.
  ask.Run(s);
  // Row 12 inverted from column 2 to 79 (XOR 127), the frame around it not.
  EXPECT_EQ(platform::ReadCell(3, 12).attr, 0x4F ^ 127);
  EXPECT_EQ(platform::ReadCell(9, 12).attr, 0x0E ^ 127);
  EXPECT_EQ(platform::ReadCell(2, 12).attr, 0x07 ^ 127);
  EXPECT_EQ(platform::ReadCell(80, 12).attr, 0x07);
  EXPECT_EQ(platform::ReadCell(3, 10).attr, 0x4F);
}

// All scores start at 0, so the condition on scale B is not met. The call returns 0 without
// drawing or pausing, sets value to 0 and adds nothing to the maxima.
TEST(AskQuestion, ConditionScoreZeroShowsNothing) {
  HeadlessBackend s;
  Ask ask;
  ask.rec = PlainQuestion(5, "Bedingte Frage.");
  ask.rec.ConditionScale = 'B';
  ask.Run(s);
  EXPECT_EQ(ask.result, 0);
  EXPECT_EQ(ask.value, 0);
  EXPECT_EQ(s.Row(2).find("Frage/Aussage"), std::string::npos);
  EXPECT_TRUE(s.Delays().empty());
  EXPECT_EQ(ask.maxima[0], 0);
}

// Showing the question costs the condition scale one point even when no answer follows: B goes
// from 3 to 2 on the showing that ends in the statistics, then to 1 on the second. Answer 1 then
// adds its value 4 to scale A.
TEST(AskQuestion, ConditionScoreIsLoweredEachTimeTheQuestionIsDrawn) {
  Ask ask;
  ask.rec = PlainQuestion(5, "Bedingte Frage.", "A");
  ask.rec.ConditionScale = 'B';
  ask.scores[B()] = 3;
  {
    HeadlessBackend s;
    Ready(s, 5).Type("S");
    ask.Run(s);
    EXPECT_EQ(ask.result, kAskStatistics);
    EXPECT_EQ(ask.scores[B()], 2);
  }
  HeadlessBackend s;
  Ready(s, 5).Type("1");
  ask.Run(s);
  EXPECT_EQ(ask.result, -1);
  EXPECT_EQ(ask.scores[B()], 1);
  EXPECT_EQ(ask.scores[0], 4);
}

// With four answers row 18 stays blank, and neither the digits 5 to 8 and 0 nor clicks on the rows
// below answer 4 end the question. Only the final 4 does, and its value is 0.
TEST(AskQuestion, FourAnswersIgnoreDigitsAndRowsBeyondThem) {
  HeadlessBackend s;
  Ask ask;
  ask.set = PlainSet(1, {{3, "oft"}, {2, "manchmal"}, {1, "selten"}, {0, "nie"}});
  ask.rec = PlainQuestion(9, "Frage mit vier Antworten.");
  Ready(s, 9).ExpectRow(18, "│" + std::string(78, ' ') + "│")
      .Type("5").Type("6").Type("7").Type("8").Type("0")
      .Click(3, 18).Click(3, 20).Click(5, 22)
      .Type("4");
  ask.Run(s);
  EXPECT_EQ(ask.result, -4);
  EXPECT_EQ(ask.value, 0);
}

// An answer's clickable stretch starts at column 3 and ends at its text length plus 8: "ja" has 2
// characters, so column 10 hits and column 11 misses. The buttons on row 24 have fixed limits,
// such as columns 5 to 19 for the first.
TEST(AskQuestion, ClicksCountUpToTheAnswerLengthPlusEight) {
  struct Case {
    int col, row, expected;
  } cases[] = {
      {3, 10, -1},  {10, 10, -1}, {11, 10, 0},  {2, 10, 0},  {8, 12, -2},  {16, 14, -3},  // "teils, teils": 12 + 8 = 20
      {20, 14, -3}, {21, 14, 0},  {5, 24, 1},   {19, 24, 1}, {20, 24, 0},  {24, 24, 2},
      {38, 24, 2},  {43, 24, 3},  {57, 24, 3},  {62, 24, 4}, {76, 24, 4},  {77, 24, 0},
  };
  for (const Case& c : cases) {
    HeadlessBackend s;
    Ask ask;
    ask.set = PlainSet(1, {{1, "ja"}, {0, "nein"}, {2, "teils, teils"}});
    ask.rec = PlainQuestion(2, "Frage.");
    Ready(s, 2).Click(c.col, c.row);
    // An expected 0 marks a click that must miss. The question is then still waiting, and the key
    // 2 ends it with -2.
    if (c.expected == 0) s.Type("2");
    ask.Run(s);
    EXPECT_EQ(ask.result, c.expected == 0 ? -2 : c.expected) << c.col << "," << c.row;
  }
}

// Letters work in either case, and extended key 59 gives the same result as h. No special function
// scores anything: value is set to 0 and the maximum stays 0.
TEST(AskQuestion, KeysOfTheSpecialFunctions) {
  struct Case {
    std::function<void(HeadlessBackend&)> press;
    int expected;
  } cases[] = {
      {[](HeadlessBackend& s) { s.Type("s"); }, 1}, {[](HeadlessBackend& s) { s.Type("A"); }, 2},
      {[](HeadlessBackend& s) { s.Type("u"); }, 3}, {[](HeadlessBackend& s) { s.Type("h"); }, 4},
      {[](HeadlessBackend& s) { s.Extended(59); }, 4},
  };
  for (const Case& c : cases) {
    HeadlessBackend s;
    Ask ask;
    ask.rec = PlainQuestion(4, "Frage.");
    Ready(s, 4);
    c.press(s);
    ask.Run(s);
    EXPECT_EQ(ask.result, c.expected);
    EXPECT_EQ(ask.value, 0);
    EXPECT_EQ(ask.maxima[0], 0);
    // Every choice but the answer change is acknowledged.
    EXPECT_EQ(s.Delays().empty(), c.expected == 2);
  }
}

// The inner width is 78, so 76 characters fill a line with one blank at each side. A text of one
// line stands on row 5; a text of two lines starts on row 4.
TEST(AskQuestion, WrapsAt76Characters) {
  const std::string exact76 = "Dies ist eine Aussage, die genau sechsundsiebzig Zeichen lang ist, ja genau.";
  ASSERT_EQ(exact76.size(), 76u);
  {
    HeadlessBackend s;
    Ask ask;
    ask.rec = PlainQuestion(1, exact76);
    Ready(s, 1).ExpectRow(4, "│" + std::string(78, ' ') + "│").ExpectRow(5, "│ " + exact76 + " │").Type("1");
    ask.Run(s);
  }
  // Replacing the final full stop by "!." makes 77 characters. The break falls after the last
  // space, at 70, and leaves "genau!." with 7 characters for the second line.
  const std::string text77 = exact76.substr(0, 75) + "!.";
  HeadlessBackend s;
  Ask ask;
  ask.rec = PlainQuestion(1, text77);
  const std::string first = "Dies ist eine Aussage, die genau sechsundsiebzig Zeichen lang ist, ja ";
  Ready(s, 1)
      .ExpectRow(4, "│ " + first + std::string(77 - first.size(), ' ') + "│")
      .ExpectRow(5, "│ genau!." + std::string(70, ' ') + "│")
      .Type("1");
  ask.Run(s);
}

TEST(AskQuestion, TonesOnlyWithSoundButAlwaysTheirPauses) {
  for (bool sound : {true, false}) {
    HeadlessBackend s;
    Ask ask;
    ask.rec = PlainQuestion(1, "Frage.");
    common::SoundOn = sound;
    Ready(s, 1).Type("1");
    ask.Run(s);
    // SoundOn is global, so it is set back before the checks; the ASSERT below can leave the test
    // early.
    common::SoundOn = true;
    EXPECT_EQ(s.Delays(), (std::vector<unsigned>{50, 50, 50, 100})) << sound;
    std::vector<unsigned> heard;
    // A tone of 0 Hz is silence and is left out of the heard notes. With sound on, it must be the
    // last entry, so that no note keeps sounding.
    for (const auto& t : s.Tones()) if (t.hz != 0) heard.push_back(t.hz);
    EXPECT_EQ(heard, sound ? std::vector<unsigned>({440, 880, 1760}) : std::vector<unsigned>{});
    if (sound) {
      ASSERT_FALSE(s.Tones().empty());
      EXPECT_EQ(s.Tones().back().hz, 0u);
    }
  }
}

// Answer 4 has value 1 of a maximum of 4. A and C gain 1, while the reversed B gains 4 - 1 = 3 and
// goes from 10 to 13. The maximum rises by 4 for each weighted scale, and D, without a weight,
// stays at 0.
TEST(AskQuestion, ScoresAnsweredAndReversedWeights) {
  HeadlessBackend s;
  Ask ask;
  ask.rec = PlainQuestion(1, "Frage.", "A -B");
  ask.rec.Weight[2] = 17;  // only the sign counts
  ask.scores[B()] = 10;
  Ready(s, 1).Type("4");  // value 1, maximum 4
  ask.Run(s);
  EXPECT_EQ(ask.value, 1);
  EXPECT_EQ(ask.maxima[0], 4);
  EXPECT_EQ(ask.scores[0], 1);
  EXPECT_EQ(ask.maxima[B()], 4);
  EXPECT_EQ(ask.scores[B()], 13);
  EXPECT_EQ(ask.scores[2], 1);
  EXPECT_EQ(ask.maxima[3], 0);
}

// The previous argument is the value of the old answer, not its number; -1 means there is none.
// The old answer blinks: 0xCF is 0x4F with the top bit set. The special keys and the button click
// are ignored, so only the 5 ends the question.
TEST(AskQuestion, ChangeModeMarksTheOldAnswerAndLocksTheButtons) {
  HeadlessBackend s;
  Ask ask;
  ask.rec = PlainQuestion(3, "Frage drei.");
  ask.previous = 2;  // answer 3 of the set has value 2
  Ready(s, 3)
      .ExpectAt(30, 2, "Zuerst gegebene Antwort: Nummer 3")
      .ExpectAttr(3, 14, 0xCF)
      .ExpectAttr(3, 12, 0x4F)
      .ExpectAt(13, 24, "Alte Frage bearbeiten - Sonderfunktionen sind gesperrt")
      .ExpectAttr(13, 24, 0x87)
      .ExpectNoText("STATISTIK")
      .Type("s").Type("U").Extended(59).Click(10, 24)
      .Type("5");
  ask.Run(s);
  EXPECT_EQ(ask.result, -5);
  EXPECT_EQ(ask.value, 0);
}

// A caption takes the place of the usual heading on row 8 and begins at column 12, after "
// Antwort: ". With male false the text for women is the one shown.
TEST(AskQuestion, CaptionAndTheTextForWomen) {
  HeadlessBackend s;
  Ask ask;
  ask.set = PlainSet(1, {{4, "sehr oft"}, {0, "nie"}}, 4, "Wie oft kommt das bei Ihnen vor?");
  ask.rec = PlainQuestion(8, "Ich bin ein guter Redner.");
  ask.rec.textFemale = testing::Cp("Ich bin eine gute Rednerin.");
  ask.male = false;
  Ready(s, 8)
      .ExpectAt(2, 8, " Antwort: Wie oft kommt das bei Ihnen vor?")
      .ExpectAttr(12, 8, 0x0E)
      .ExpectAt(3, 5, "Ich bin eine gute Rednerin.")
      .Type("1");
  ask.Run(s);
  EXPECT_EQ(ask.value, 4);
}

// The 3 is typed before question 1 stands on the screen. Had it survived, the result would be -3.
TEST(AskQuestion, KeysTypedBeforeTheScreenAreDropped) {
  HeadlessBackend s;
  Ask ask;
  ask.rec = PlainQuestion(1, "Frage.");
  s.Type("3");
  Ready(s, 1).Type("1");
  ask.Run(s);
  EXPECT_EQ(ask.result, -1);
}

// Two questions one after the other, as the run asks them.
std::vector<int> AskTwo(HeadlessBackend& s) {
  std::vector<int> results;
  zor::testing::RunSession(s, [&] {
    ui::InitScreen();
    ui::MouseReset();
    MakeKeyStream();
    InitAnswerSets();
    AnswerSetRecord scrambled = FiveAnswers();
    DescrambleText(scrambled.caption);
    for (auto& t : scrambled.text) DescrambleText(t);
    AnswerSets[1] = scrambled;
    for (int number = 1; number <= 2; ++number) {
      QuestionRecord q = PlainQuestion(number, "Frage.");
      DescrambleText(q.textMale);
      DescrambleText(q.textFemale);
      ScaleArray scores{}, maxima{};
      std::int16_t value = 0;
      results.push_back(AskQuestion(q, true, scores, maxima, value, -1));
    }
    return 0;
  });
  return results;
}

TEST(AskQuestion, AClickActsOnlyOnTheQuestionItWasMadeOn) {
  // Waits for the feedback itself: column 2 of row 10 changes from 7 to 7 ^ 127 when answer 1 is
  // inverted. Input queued after it arrives during the tones and pauses.
  const auto flashed = [](HeadlessBackend& s) -> HeadlessBackend& {
    return s.Expect([] { return platform::ReadCell(2, 10).attr == (7 ^ 127); }, "answer 1 flashed");
  };
  struct Case {
    const char* what;
    std::function<void(HeadlessBackend&)> script;
  } cases[] = {
      {"a double click", [](HeadlessBackend& s) { Ready(s, 1).Click(3, 10).Click(3, 10); }},
      {"a click during the feedback",
       [&](HeadlessBackend& s) { flashed(Ready(s, 1).Press(3, 10)).Release().Click(3, 12); }},
      {"a press during the feedback, released later",
       [&](HeadlessBackend& s) { flashed(Ready(s, 1).Press(3, 10)).Release().Press(3, 12); }},
  };
  for (const Case& c : cases) {
    HeadlessBackend s;
    c.script(s);
    // Question 2 is answered by key with 3. A click left over from question 1 would show up as -1
    // or -2 instead.
    Ready(s, 2).Type("3");
    EXPECT_EQ(AskTwo(s), (std::vector<int>{-1, -3})) << c.what;
  }
}

// The early click is on answer 2 and the later one on answer 1, so a result of -2 would mean the
// early click was kept.
TEST(AskQuestion, AClickBeforeTheScreenDoesNotAnswerIt) {
  HeadlessBackend s;
  Ask ask;
  ask.rec = PlainQuestion(1, "Frage.");
  s.Click(3, 12);
  Ready(s, 1).Click(3, 10);
  ask.Run(s);
  EXPECT_EQ(ask.result, -1);
}

// Value 1 is taken back from scores of 10 and maxima of 20. Each weighted scale loses 4 from its
// maximum, 20 - 4 = 16, and scale D, without a weight, keeps both numbers.
TEST(TakeBackAnswer, TakesOutWhatTheAnswerAddedButNothingOfAConditionQuestion) {
  InitAnswerSets();
  AnswerSets[1] = FiveAnswers();
  QuestionRecord rec = PlainQuestion(4, "Frage.", "A-BC");
  ScaleArray scores{};
  scores[0] = 10;
  scores[1] = 10;
  scores[2] = 10;
  ScaleArray maxima{};
  maxima.fill(20);
  TakeBackAnswer(rec, 1, scores, maxima);  // maximum 4: A lost 1, B (reversed) 3, C 1
  EXPECT_EQ(scores[0], 9);
  EXPECT_EQ(scores[1], 7);
  EXPECT_EQ(scores[2], 9);
  EXPECT_EQ(scores[3], 0);
  EXPECT_EQ(maxima[0], 16);
  EXPECT_EQ(maxima[1], 16);
  EXPECT_EQ(maxima[3], 20);

  rec.ConditionScale = 'D';
  const ScaleArray before = scores;
  TakeBackAnswer(rec, 1, scores, maxima);
  EXPECT_EQ(scores, before);
}

// A missing answer set gives the same result as a condition that is not met: 0, with nothing
// drawn.
TEST(AskQuestion, AQuestionWithoutItsAnswerSetIsNotShown) {
  HeadlessBackend s;
  Ask ask;
  ask.rec = PlainQuestion(1, "Frage.", "A", 7);  // set 7 is never loaded
  ask.Run(s);
  EXPECT_EQ(ask.result, 0);
  EXPECT_EQ(s.Row(2).find("Frage/Aussage"), std::string::npos);
}

}  // namespace
}  // namespace zor::testrun
