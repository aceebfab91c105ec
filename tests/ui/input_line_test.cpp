/*
 * Runs scripted editing sessions against EditLine and checks its result, the caller's text, the
 * screen cells and the cursor. Each test first queues keys and screen expectations on a
 * HeadlessBackend, then calls EditLine inside RunUi. An editing call returns only when a key such
 * as Enter, Esc or Tab ends it, so the script must be complete, closing key included, before RunUi
 * starts. A show-only call reads no key and needs no script.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/ui/ui_test_util.h"
#include "ui/input_line.h"
#include "ui/key_queue.h"

namespace zor::ui {
namespace {

using namespace testing;
using namespace zor::literals;

// Code page 437 bytes, converted to UTF-8 before comparison. The left mark stands in the column
// before the field while text is hidden on that side, the right mark in the column after it.
constexpr std::uint8_t kRightMark = 16, kLeftMark = 17;


// The length limit of 3 wins over the width of 4: "d" is dropped although column 14 is still free.
// Columns 10 and 15 are the margins on either side of the field.
TEST(EditLine, MaxLengthBelowWidthIgnoresTheFourthCharacter) {
  HeadlessBackend s;
  s.Type("abcd").ExpectAt(10, 5, " abc  ").Enter();
  std::string text;
  bool ok = false;
  RunUi(s, [&] { ok = EditLine(text, 3, 4, 10, 5, "", false); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(text, "abc");
}

TEST(EditLine, TypingBeyondTheWidthScrollsAndTheCursorStaysInTheLastCell) {
  HeadlessBackend s;
  // The field covers columns 11 to 14. After seven letters the cursor needs a cell behind "g", so
  // only "efg" fits before it. Three Backspaces bring the cursor to column 11; the fourth removes
  // "d" and moves the view back by one, to just behind "abc". The field is then blank, yet the
  // left mark stays because three letters are hidden.
  s.Type("abcdefg")
      .ExpectAt(10, 5, platform::Cp437ToUtf8(std::string(1, static_cast<char>(kLeftMark))) + "efg  ")
      .Expect([] { return platform::WhereX() == 14 && platform::WhereY() == 5 && platform::CursorVisible(); },
              "cursor in the last cell")
      .Extended(71)  // Home
      .ExpectAt(10, 5, " abcd" + platform::Cp437ToUtf8(std::string(1, static_cast<char>(kRightMark))))
      .Expect([] { return platform::WhereX() == 11; }, "cursor in the first cell")
      .Extended(79)  // End
      .ExpectAt(10, 5, platform::Cp437ToUtf8(std::string(1, static_cast<char>(kLeftMark))) + "efg  ")
      .Key(8).Key(8).Key(8).Key(8)  // Backspace at the left edge scrolls back one cell
      .ExpectAt(10, 5, platform::Cp437ToUtf8(std::string(1, static_cast<char>(kLeftMark))) + "     ")
      .Enter();
  std::string text;
  RunUi(s, [&] {
    EXPECT_TRUE(EditLine(text, 20, 4, 10, 5, "", false));
    // The cursor is visible during editing and hidden again by the time EditLine returns.
    EXPECT_FALSE(platform::CursorVisible());
  });
  EXPECT_EQ(text, "abc");
}

TEST(EditLine, EditingKeysMoveDeleteAndInsert) {
  struct Case {
    const char* name;
    std::function<void(HeadlessBackend&)> keys;
    const char* result;
  };
  // Editing starts with the cursor on the first character, not behind the text, so cases that work
  // at the end press End first. The 14 characters fit into the width of 30, which keeps scrolling
  // out of these results.
  const std::vector<Case> cases = {
      {"insert at start", [](HeadlessBackend& s) { s.Type("X"); }, "Xein Hund bellt"},
      {"right then insert", [](HeadlessBackend& s) { s.Extended(77).Extended(77).Type("X"); }, "eiXn Hund bellt"},
      {"left at start stays", [](HeadlessBackend& s) { s.Extended(75).Type("X"); }, "Xein Hund bellt"},
      {"del at cursor", [](HeadlessBackend& s) { s.Extended(83); }, "in Hund bellt"},
      {"del at the end does nothing", [](HeadlessBackend& s) { s.Extended(79).Extended(83); }, "ein Hund bellt"},
      {"backspace at start does nothing", [](HeadlessBackend& s) { s.Key(8); }, "ein Hund bellt"},
      {"ctrl right to the next word", [](HeadlessBackend& s) { s.Extended(116).Type("X"); }, "ein XHund bellt"},
      {"ctrl right twice", [](HeadlessBackend& s) { s.Extended(116).Extended(116).Type("X"); }, "ein Hund Xbellt"},
      {"ctrl left from the end", [](HeadlessBackend& s) { s.Extended(79).Extended(115).Type("X"); }, "ein Hund Xbellt"},
      {"ctrl left inside a word", [](HeadlessBackend& s) { s.Extended(79).Extended(75).Extended(75).Extended(115).Type("X"); },
       "ein Hund Xbellt"},
      {"umlauts and ß are typed", [](HeadlessBackend& s) { s.Extended(79).Type(" äöüß"); }, "ein Hund bellt äöüß"},
      {"box characters are not", [](HeadlessBackend& s) { s.Key(179).Key(127).Key(200); }, "ein Hund bellt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessBackend s;
    c.keys(s);
    s.Enter();
    std::string text = "ein Hund bellt";
    RunUi(s, [&] { EXPECT_TRUE(EditLine(text, 40, 30, 5, 5, "", false)); });
    // EditLine works on code page 437 text, while the expected strings are UTF-8.
    EXPECT_EQ(platform::Cp437ToUtf8(text), c.result);
  }
}

TEST(EditLine, EscReturnsFalseAndRedrawsTheOldValue) {
  HeadlessBackend s;
  s.Extended(79).Type("XYZ").ExpectAt(5, 5, "altXYZ").Esc();
  std::string text = "alt";
  RunUi(s, [&] {
    EXPECT_FALSE(EditLine(text, 10, 8, 4, 5, "", false));
    // Ten columns are the eight of the field plus both margins, so a leftover of "XYZ" would show
    // here.
    EXPECT_EQ(TextAt(4, 5, 10), " alt      ");
  });
  EXPECT_EQ(text, "alt");
}

TEST(EditLine, EscHandsTheTypedTextToACallerThatAsksForIt) {
  HeadlessBackend s;
  s.Type("neu").Esc();
  std::string text;
  std::string typed;
  RunUi(s, [&] { EXPECT_FALSE(EditLine(text, 10, 8, 4, 5, "", false, true, &typed)); });
  EXPECT_EQ(text, "");
  EXPECT_EQ(typed, "neu");
}

// The cut follows the length limit of 5, not the width of 10. Esc brings back the cut value, so a
// caller cannot count on cancelling to keep a longer text.
TEST(EditLine, TooLongValueIsCutEvenWhenCancelled) {
  HeadlessBackend s;
  s.Esc();
  std::string text = "abcdefgh";
  RunUi(s, [&] { EXPECT_FALSE(EditLine(text, 5, 10, 4, 5, "", false)); });
  EXPECT_EQ(text, "abcde");
}

// The value at entry acts as the first element of the list, followed by the presets. The arrow
// tells where one can go: 25 at the start, 18 in the middle, 24 at the end. The script runs x, ja,
// nein, nein, ja, x, x, ja, so a step past either end changes nothing.
TEST(EditLine, PresetsStepWithoutWrappingAndShowTheirArrow) {
  HeadlessBackend s;
  const auto arrow = [](int code) { return platform::Cp437ToUtf8(std::string(1, static_cast<char>(code))); };
  // Field at x = 4, width 6: button at columns 12 … 14, arrow in column 13.
  s.ExpectAt(12, 5, "▐" + arrow(25) + "▌")
      .Extended(80).ExpectAt(5, 5, "ja    ").ExpectAt(13, 5, arrow(18))
      .Extended(80).ExpectAt(5, 5, "nein  ").ExpectAt(13, 5, arrow(24))
      .Extended(80).ExpectAt(5, 5, "nein  ")
      .Extended(72).ExpectAt(5, 5, "ja    ").ExpectAt(13, 5, arrow(18))
      .Extended(72).ExpectAt(5, 5, "x     ").ExpectAt(13, 5, arrow(25))
      .Extended(72)
      .Extended(80).Enter();
  std::string text = "x";
  RunUi(s, [&] {
    SetTextColors(14, 4);
    // The length must be given, because a plain C string would end at the first NUL. "ja" and
    // "nein" with a NUL each make 8 bytes.
    EXPECT_TRUE(EditLine(text, 10, 6, 4, 5, std::string_view("ja\0nein\0", 8), false));
    EXPECT_EQ(TextAt(12, 5, 3), "   ");
    EXPECT_EQ(AttrAt(12, 5), A(14, 4));
  });
  EXPECT_EQ(text, "ja");
}

// A preset counts only with its closing NUL. These 7 bytes stop before the second one, so the
// second Down stays on "ja".
TEST(EditLine, PresetAfterTheLastNulIsNotOffered) {
  HeadlessBackend s;
  s.Extended(80).Extended(80).Enter();
  std::string text = "x";
  RunUi(s, [&] { EXPECT_TRUE(EditLine(text, 10, 6, 4, 5, std::string_view("ja\0nein", 7), false)); });
  EXPECT_EQ(text, "ja");
}

// Tab and Shift-Tab end the edit with true and go back into the queue, where the caller can read
// them to choose the next field. The End behind them puts the cursor behind the text of the field
// edited next.
TEST(EditLine, TabAndShiftTabLeaveThemselvesAndEndInTheQueue) {
  HeadlessBackend s;
  s.Type("a").Key(9).Type("b").Extended(15);
  RunUi(s, [&] {
    std::string text;
    EXPECT_TRUE(EditLine(text, 10, 6, 4, 5, "", false));
    EXPECT_EQ(text, "a");
    // Counts keys, not GetKey results: Tab yields one result, but End is an extended key and
    // yields two, 0 and then 79.
    EXPECT_EQ(QueuedKeyCount(), 2);
    EXPECT_EQ(GetKey(), 9);
    EXPECT_EQ(GetKey(), 0);
    EXPECT_EQ(GetKey(), 79);
    EXPECT_TRUE(EditLine(text, 10, 6, 4, 5, "", false));
    EXPECT_EQ(text, "ba");  // the End was taken above, so "b" went in front
    EXPECT_EQ(GetKey(), 0);
    EXPECT_EQ(GetKey(), 15);
    EXPECT_EQ(GetKey(), 0);
    EXPECT_EQ(GetKey(), 79);
  });
}

TEST(EditLine, MaskedShowsStarsAndKeepsTheText) {
  HeadlessBackend s;
  s.Type("geheim").ExpectAt(5, 5, "****** ").Enter();
  std::string text;
  RunUi(s, [&] {
    EXPECT_TRUE(EditLine(text, 10, 8, 4, 5, "", false, true));
    EXPECT_EQ(TextAt(5, 5, 8), "******  ");
  });
  EXPECT_EQ(text, "geheim");
}

// The change from 15 to 7 is made in the shared Colors(), not just for this field, so it outlasts
// the call.
TEST(EditLine, ShowOnlyDrawsAndReturnsTrueAndTheTextTurnsDarkForGood) {
  HeadlessBackend s;
  RunUi(s, [&] {
    EXPECT_EQ(Colors().InputText, 15);
    std::string text = "Wert";
    EXPECT_TRUE(EditLine(text, 10, 6, 4, 5, "", true));
    EXPECT_EQ(TextAt(4, 5, 8), " Wert   ");
    EXPECT_EQ(AttrAt(4, 5), A(2, 1));
    EXPECT_EQ(AttrAt(5, 5), A(7, 1));  // already the darker colour
    EXPECT_EQ(Colors().InputText, 7);
    EXPECT_EQ(platform::WhereX(), 81);
  });
}

TEST(EditLine, AfterTheHelpTheCursorIsBackInTheField) {
  zor::testing::TempDir dir;
  HeadlessBackend s;
  // No help file is written here, so key 59 brings the message. The first Enter closes that
  // message and only the last one ends the field. Text starts in column 5, which puts the cursor
  // behind "ab" in column 7.
  s.Type("ab").Extended(59).ExpectText("nicht gefunden").Enter().ExpectNoText("nicht gefunden")
      .Expect([] { return platform::CursorVisible() && platform::WhereX() == 7 && platform::WhereY() == 5; },
              "cursor behind \"ab\"")
      .Type("c").Enter();
  std::string text;
  RunUi(s, [&] { EXPECT_TRUE(EditLine(text, 10, 6, 4, 5, "", false)); });
  EXPECT_EQ(text, "abc");
}

TEST(EditLine, MonochromeKeepsItsInputColour) {
  HeadlessBackend s;
  s.SetMonochrome(true);
  RunUi(s, [&] {
    std::string text = "x";
    EditLine(text, 10, 6, 4, 5, "", true);
    EXPECT_EQ(Colors().InputText, 0);
  });
  s.SetMonochrome(false);
}

}  // namespace
}  // namespace zor::ui
