/*
 * Checks the menu bar and its pull-downs, singly and joined in a main loop. A title and its
 * pull-down share one number, so the result of RunMenuBar goes straight to ShowMenu and RunMenu.
 * RunMenu returns the command of an item or 0, and a pull-down must be shown before it can run. An
 * arrow or Alt letter that leaves a pull-down puts keys into the queue, and the next RunMenuBar
 * takes them to open the other title.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/scan_codes.h"
#include "tests/ui/ui_test_util.h"
#include "ui/key_queue.h"
#include "ui/menu.h"

namespace zor::ui {
namespace {

using namespace testing;
using namespace zor::literals;

// Three titles, each with its pull-down; the loop of a main program.
void DefineSample() {
  // The arguments after the text are the column, the command and the hotkey position. Positions
  // count from 1, so 2 means the first letter behind the leading blank.
  AddMenuTitle(" Datei ", 1, 100, 2);
  AddMenuTitle(" Test ", 9, 200, 2);
  AddMenuTitle(" Hilfe ", 20, 300, 2);
  DefineMenu(100, 2);
  AddMenuItem(100, 1, " Neu ", 2);
  AddMenuItem(100, 2, " Öffnen "_cp, 3);
  DefineMenu(200, 2);
  AddMenuItem(200, 1, " Starten ", 2);
  AddMenuItem(200, 2, " Ändern "_cp, 3);
  AddMenuItem(200, 3, " Zurück "_cp, 2);
  DefineMenu(300, 3);
  AddMenuItem(300, 1, " Inhalt ", 2);
}

// Must agree with the columns given in DefineSample, or a pull-down opens beside its title.
int TitleColumn(int command) { return command == 100 ? 1 : command == 200 ? 9 : 20; }

// Returns the commands chosen until Esc on the bar.
std::vector<int> MainLoop() {
  std::vector<int> chosen;
  for (;;) {
    DrawMenuBar(0);
    const int t = RunMenuBar();
    if (t == 0) break;
    ShowMenu(t, TitleColumn(t), 2, true);
    const int c = RunMenu(t);
    // Waiting keys mean that another title is about to open. The pull-down then stays up here, and
    // the menu calls of the next round take it down.
    if (!KeyWaiting()) HideMenu(t);
    // Item commands repeat from menu to menu; the sum makes them unique, as in 100 + 2 = 102 for
    // the second item of the first title.
    if (c != 0) chosen.push_back(t + c);
  }
  return chosen;
}

// The argument is a title's position counted from 1, the result its command. Passing 0 keeps the
// current title, so that check depends on the call with 2 before it.
TEST(MenuBar, DrawsTitlesWithHotkeyAndSelection) {
  HeadlessBackend s;
  RunUi(s, [] {
    DefineSample();
    EXPECT_EQ(DrawMenuBar(2), 200);
    EXPECT_EQ(TextAt(1, 1, 26), " Datei   Test       Hilfe ");
    EXPECT_EQ(AttrAt(1, 1), A(0, 7));
    EXPECT_EQ(AttrAt(2, 1), A(4, 7));    // hotkey D
    EXPECT_EQ(AttrAt(9, 1), A(0, 2));    // selected title
    EXPECT_EQ(AttrAt(10, 1), A(4, 2));   // its hotkey on the selection background
    EXPECT_EQ(DrawMenuBar(0), 200);      // stays current
    EXPECT_EQ(DrawMenuBar(7), 0);        // no such title
  });
}

// All four calls share the current title: each starts where the one before ended, so the script
// works only as one sequence.
TEST(MenuBar, ArrowsAndTabWrapAroundAndEnterChooses) {
  HeadlessBackend s;
  s.Extended(75).Enter();                    // from 1 left to the last
  s.Key(9).Enter();                          // Tab from 3 wraps to 1
  s.Extended(77).Extended(77).Extended(15).Enter();  // 1 → 3 → 2 (Shift-Tab)
  s.Esc();
  std::vector<int> got;
  RunUi(s, [&] {
    DefineSample();
    got.push_back(RunMenuBar());
    got.push_back(RunMenuBar());
    got.push_back(RunMenuBar());
    got.push_back(RunMenuBar());
  });
  EXPECT_EQ(got, (std::vector<int>{300, 100, 200, 0}));
}

// Both titles answer to T. The one added last wins, so 400 is returned and not 200, and the letter
// opens it without Enter.
TEST(MenuBar, TwoTitlesWithTheSameAltLetterOpenTheLaterOne) {
  HeadlessBackend s;
  s.Extended(platform::keys::LetterScan('t'));
  RunUi(s, [] {
    DefineSample();
    AddMenuTitle(" Tabelle ", 30, 400, 2);
    EXPECT_EQ(RunMenuBar(), 400);
    EXPECT_EQ(AttrAt(30, 1), A(0, 2));
  });
}

// The titles cover columns 1 to 7, 9 to 14 and 20 to 26, so columns 8 and 17 lie in gaps and only
// 21 hits one.
TEST(MenuBar, ClickBetweenTitlesDoesNothingAndOnATitleChoosesIt) {
  HeadlessBackend s;
  s.Click(8, 1).Click(17, 1).Click(21, 1);
  RunUi(s, [] {
    DefineSample();
    EXPECT_EQ(RunMenuBar(), 300);
  });
}

TEST(PullDown, ShowDrawsFrameCloseBoxItemsAndShadow) {
  HeadlessBackend s;
  RunUi(s, [] {
    DefineSample();
    ShowMenu(200, 9, 2, true);
    // width 9 (" Starten "): columns 9 … 19, rows 2 … 6
    EXPECT_EQ(TextAt(9, 2, 11), "┌─[■]─────┐");
    EXPECT_EQ(TextAt(9, 3, 11), "│ Starten │");
    EXPECT_EQ(TextAt(9, 5, 11), "│ Zurück  │");
    EXPECT_EQ(TextAt(9, 6, 11), "└─────────┘");
    EXPECT_EQ(AttrAt(9, 2), A(0, 7));
    EXPECT_EQ(AttrAt(11, 3), A(4, 7));  // hotkey S
    EXPECT_EQ(AttrAt(12, 4), A(4, 7));  // hotkey of " Ändern "_cp at position 3
    // The shadow is two columns wide on the right and one row high below. It begins one row under
    // the top edge and two columns in from the left, which leaves (20, 2) and (10, 7) untouched.
    EXPECT_EQ(AttrAt(20, 3), 8);
    EXPECT_EQ(AttrAt(21, 7), 8);
    EXPECT_EQ(AttrAt(10, 7), A(1, 7));  // shadow starts two columns in
    EXPECT_EQ(AttrAt(20, 2), A(1, 7));
    HideMenu(200);
    EXPECT_EQ(RowText(3), platform::Cp437ToUtf8(std::string(80, '\xB0')));
    EXPECT_EQ(AttrAt(20, 3), A(1, 7));
  });
}

TEST(PullDown, HighlightFollowsArrowsAndWraps) {
  HeadlessBackend s;
  // Up from the first item wraps to row 5, the first Down wraps back to row 3 and the second
  // reaches row 4. The chosen item stays highlighted after RunMenu returns.
  s.ExpectAttr(10, 3, A(0, 2)).Extended(72).ExpectAttr(10, 5, A(0, 2)).Extended(80).Extended(80).Enter();
  int result = -1;
  RunUi(s, [&] {
    DefineSample();
    ShowMenu(200, 9, 2, true);
    result = RunMenu(200);
    EXPECT_EQ(AttrAt(10, 5), A(0, 7));
    EXPECT_EQ(AttrAt(10, 3), A(0, 7));
    EXPECT_EQ(AttrAt(10, 4), A(0, 2));
    EXPECT_EQ(AttrAt(11, 4), A(0, 2));
    EXPECT_EQ(AttrAt(12, 4), A(4, 2));
  });
  EXPECT_EQ(result, 2);
}

// Right wraps from the third title to the first and opens its pull-down without Enter. The final
// Esc is read by the bar and ends MainLoop.
TEST(PullDown, RightArrowInTheRightmostMenuOpensTheFirstTitle) {
  HeadlessBackend s;
  s.Extended(platform::keys::LetterScan('h')).ExpectText(" Inhalt ").Extended(77).ExpectText(" Neu ").ExpectNoText(" Inhalt ")
      .Extended(72).Enter()  // wraps to " Öffnen "_cp
      .Esc();
  std::vector<int> chosen;
  RunUi(s, [&] {
    DefineSample();
    chosen = MainLoop();
  });
  EXPECT_EQ(chosen, std::vector<int>{102});
}

// Enter opens the first title, Left wraps to the third, Alt+T goes to the second, and "z" chooses
// " Zurück ": 200 + 3 = 203. Hotkeys match in either case.
TEST(PullDown, LeftArrowAndAltLetterHandOverToOtherTitles) {
  HeadlessBackend s;
  s.Enter().ExpectText(" Neu ").Extended(75).ExpectText(" Inhalt ").Extended(platform::keys::LetterScan('t'))
      .ExpectText(" Starten ").Type("z").Esc();
  std::vector<int> chosen;
  RunUi(s, [&] {
    DefineSample();
    chosen = MainLoop();
  });
  EXPECT_EQ(chosen, std::vector<int>{203});
}

// The last argument of ShowMenu decides about the close box. Without one the first Esc is
// swallowed and Enter chooses item 1; with one the second Esc returns 0.
TEST(PullDown, EscWithoutCloseBoxIsIgnoredAndWithOneCloses) {
  HeadlessBackend s;
  s.Esc().Enter().Esc();
  RunUi(s, [] {
    DefineSample();
    ShowMenu(100, 1, 2, false);
    EXPECT_EQ(RunMenu(100), 1);
    ShowMenu(100, 1, 2, true);
    EXPECT_EQ(RunMenu(100), 0);
  });
}

// A hotkey needs at least one character behind it. "Ax" and "Ba" have length 2 and lose theirs,
// while the trailing blank in "Ca " keeps position 2 valid.
TEST(PullDown, HotkeyAtTheLastPositionIsNoHotkey) {
  HeadlessBackend s;
  s.Type("xa");
  RunUi(s, [] {
    DefineMenu(1, 2);
    AddMenuItem(1, 5, "Ax", 2);  // position 2 = text length: no hotkey
    AddMenuItem(1, 6, "Ba", 2);
    AddMenuItem(1, 7, "Ca ", 2);
    ShowMenu(1, 10, 5, false);
    EXPECT_EQ(AttrAt(12, 6), A(0, 7));
    EXPECT_EQ(AttrAt(12, 8), A(4, 7));
    EXPECT_EQ(RunMenu(1), 7);  // "x" does nothing, "a" chooses "Ca "
  });
}

// Hiding a pull-down does not reset its highlight, so the second run needs only Enter to return 3
// again.
TEST(PullDown, RemembersTheItemChosenLastTime) {
  HeadlessBackend s;
  s.Extended(80).Extended(80).Enter().ExpectAttr(10, 5, A(0, 2)).Enter();
  RunUi(s, [] {
    DefineSample();
    ShowMenu(200, 9, 2, true);
    EXPECT_EQ(RunMenu(200), 3);
    HideMenu(200);
    ShowMenu(200, 9, 2, true);
    EXPECT_EQ(RunMenu(200), 3);
    EXPECT_EQ(MenuCurrentItem(200), 3);
  });
}

TEST(PullDown, CloseBoxClickReturnsZeroButItsBracketsDoNothing) {
  HeadlessBackend s;
  s.Click(11, 2).Click(13, 2).Click(12, 2);
  RunUi(s, [] {
    DefineSample();
    ShowMenu(200, 9, 2, true);
    EXPECT_EQ(RunMenu(200), 0);
  });
}

// A press on the bar ends RunMenu with 0, the same result as the close box, but neither hides the
// pull-down nor changes the current item. Hiding is left to the caller.
TEST(PullDown, ClickOnAnItemChoosesItAndOnTheBarLeavesTheMenuShown) {
  HeadlessBackend s;
  s.Click(12, 4).Press(2, 1);
  RunUi(s, [] {
    DefineSample();
    ShowMenu(200, 9, 2, true);
    EXPECT_EQ(RunMenu(200), 2);
    ShowMenu(200, 9, 2, true);
    EXPECT_EQ(RunMenu(200), 0);
    EXPECT_EQ(TextAt(10, 3, 9), " Starten ");  // still shown
    EXPECT_EQ(MenuCurrentItem(200), 2);
  });
}

// The highlight can rest on such an item, but its hotkey and Enter are ignored there. Down and
// Enter then choose the item below.
TEST(PullDown, ItemsWithCommandMinusOneCannotBeChosen) {
  HeadlessBackend s;
  s.Type("t").Enter().Extended(80).Enter();
  RunUi(s, [] {
    DefineMenu(1, 2);
    AddMenuItem(1, -1, " Trenner ", 2);
    AddMenuItem(1, 9, " Weiter ", 2);
    ShowMenu(1, 10, 5, false);
    EXPECT_EQ(RunMenu(1), 9);
  });
}

TEST(PullDown, ItemTextsAreCutToThirtyAndMenusToTwentyItems) {
  HeadlessBackend s;
  RunUi(s, [] {
    DefineMenu(1, 2);
    for (int i = 0; i < 25; ++i) AddMenuItem(1, i + 1, std::string(40, 'a'), 2);
    ShowMenu(1, 1, 2, false);
    EXPECT_EQ(TextAt(1, 2, 32), "┌" + platform::Cp437ToUtf8(std::string(30, '\xC4')) + "┐");
    EXPECT_EQ(TextAt(1, 23, 1), "└");  // 20 items: rows 3 … 22
  });
}

// The script holds no keys, so RunMenu has to return without waiting for one. Menu 100 is defined
// but not shown, which counts the same as an unknown number.
TEST(PullDown, UnknownOrHiddenMenusReturnZero) {
  HeadlessBackend s;
  RunUi(s, [] {
    DefineSample();
    EXPECT_EQ(RunMenu(999), 0);
    EXPECT_EQ(RunMenu(100), 0);
    AddMenuItem(999, 1, " x ", 2);  // ignored
    HideMenu(100);
  });
}

}  // namespace
}  // namespace zor::ui
