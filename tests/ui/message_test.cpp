/*
 * Checks the message box, the yes/no box and the lone Okay button: where they stand, which keys
 * and clicks close them, and what they leave on the screen. The boxes size themselves by the
 * longest line, so expected columns are worked out from its length w, with the left edge at c =
 * (64 - w) / 2. The calls block until answered, so the checks made while a box is open sit in the
 * script and the later ones follow the call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/scan_codes.h"
#include "tests/ui/ui_test_util.h"
#include "ui/menu.h"
#include "ui/message.h"

namespace zor::ui {
namespace {

using namespace testing;
using namespace zor::literals;

// Waits a few polls, so that a key is not taken by a flush of the keyboard.
void Settle(HeadlessBackend& s) {
  // The counter is shared because the script runs the lambda after Settle has returned. The
  // condition holds from the fourth poll on.
  auto polls = std::make_shared<int>(0);
  s.Expect([polls] { return ++*polls > 3; }, "a few polls");
}

TEST(MessageBox, OneLineStandsOnTheMiddleRow) {
  HeadlessBackend s;
  const std::string line = "Die Datei wurde gespeichert.";  // 28 characters
  // The right edge is at c + w + 16 = 62 and the button text at c + w + 7 = 53.
  const int c = (64 - 28) / 2;                                // 18
  s.ExpectAt(c + 2, 13, line)
      .ExpectAt(c, 10, "╔")
      .ExpectAt(c + 28 + 16, 16, "╝")
      .ExpectAt(c + 28 + 7, 13, " Okay ")
      .ExpectAttr(c + 1, 11, A(15, 1))
      .ExpectRow(25, "Drücken Sie <ENTER> oder <O> oder klicken Sie \"Okay\" mit der Maus an.")
      .Type("o")
      .ExpectNoText(line);
  RunUi(s, [&] {
    // Pushed first to show that the box brings back the earlier status line instead of clearing
    // it.
    PushStatusLine("vorher");
    MessageOk(platform::Utf8ToCp437(line), "", "");
    EXPECT_NE(RowText(25).find("vorher"), std::string::npos);
    EXPECT_EQ(RowText(12), platform::Cp437ToUtf8(std::string(80, '\xB0')));
  });
}

// With w = 0 the left edge is at 32, the right edge at 48 and the button text at 39.
TEST(MessageBox, ThreeEmptyLinesGiveTheSmallestBox) {
  HeadlessBackend s;
  s.ExpectAt(32, 10, "╔═").ExpectAt(48, 16, "╝").ExpectAt(39, 13, " Okay ").ExpectAt(38, 12, " ").ExpectAttr(50, 17, 8).Enter();
  RunUi(s, [] { MessageOk("", "", ""); });
}

// The cut to 60 gives the widest box, columns 2 to 78. With a second line present the first moves
// up to row 12.
TEST(MessageBox, LongLinesAreCutToSixty) {
  HeadlessBackend s;
  const std::string line(70, 'x');
  s.ExpectAt(2, 10, "╔").ExpectAt(78, 16, "╝").ExpectAt(4, 12, std::string(60, 'x') + " ").Enter();
  RunUi(s, [&] { MessageOk(line, "zwei", ""); });
}

TEST(MessageBox, EscAltLettersAndArrowsDoNotCloseIt) {
  HeadlessBackend s;
  // Set only after MessageOk returns, so the check before Enter proves that none of the earlier
  // keys closed the box.
  bool done = false;
  // The button empties the keyboard after a hand-over key, as it would a
  // real one; each key waits until the button reads keys again.
  s.Esc().Extended(platform::keys::LetterScan('x'));
  Settle(s);
  s.Extended(77);
  Settle(s);
  s.Extended(75);
  Settle(s);
  s.Type("n").ExpectAt(30, 13, "Hinweis").Do([&] { EXPECT_FALSE(done); }).Enter();
  RunUi(s, [&] {
    MessageOk("Hinweis", "", "");
    done = true;
  });
  EXPECT_TRUE(done);
}

// The last answer is kept between calls, so the four questions depend on their order. Enter takes
// the highlighted Nein, "j" answers yes, Enter then repeats the remembered Ja, and "N" answers no.
// Waiting for each question's text keeps a key from reaching the box before it.
TEST(QuestionBox, FirstTimeNeinIsHighlightedAndLaterTheLastChoice) {
  HeadlessBackend s;
  std::vector<bool> answers;
  // "Frage n?" (w = 8): c = 28, buttons at column 42, items in column 43.
  s.ExpectText("Frage 1?").ExpectAt(43, 12, " Nein ").ExpectAttr(43, 12, A(0, 2))
      .ExpectRow(25, "Drücken Sie <J> oder <N> oder klicken Sie \"Ja\" oder \"Nein\" mit der Maus an.")
      .Enter()
      .ExpectText("Frage 2?").Type("j")
      .ExpectText("Frage 3?").ExpectAttr(43, 13, A(0, 2)).Enter()
      .ExpectText("Frage 4?").Type("N");
  RunUi(s, [&] {
    for (const char* q : {"Frage 1?", "Frage 2?", "Frage 3?", "Frage 4?"}) answers.push_back(AskYesNo(q, "", ""));
    EXPECT_EQ(RowText(25), std::string(80, ' '));
    EXPECT_EQ(RowText(12), platform::Cp437ToUtf8(std::string(80, '\xB0')));
  });
  EXPECT_EQ(answers, (std::vector<bool>{false, true, true, false}));
}

TEST(QuestionBox, ClickOnJaAnswersYesAndEscIsIgnored) {
  HeadlessBackend s;
  // "Sicher?" has w = 7, so c is 28 and the items start in column 42. Row 13 holds " Ja ", one row
  // below " Nein ".
  s.ExpectText("Sicher?").Esc().Click(43, 13);
  bool answer = false;
  RunUi(s, [&] { answer = AskYesNo("", "Sicher?", ""); });
  EXPECT_TRUE(answer);
}

TEST(WaitOkay, ShowsTheButtonWhereAskedAndRestoresTheScreen) {
  HeadlessBackend s;
  s.ExpectAt(60, 20, " Okay ").ExpectAt(59, 19, " ").Click(62, 20);
  RunUi(s, [] {
    // Row 25 is blanked before the snapshot because the comparison covers the whole screen, status
    // row included.
    WriteStatusLine("");
    const platform::CellBuffer before = platform::Cells();
    WaitOkay(59, 19);
    EXPECT_TRUE(platform::Cells() == before);
  });
}

}  // namespace
}  // namespace zor::ui
