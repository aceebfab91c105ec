#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/temp_dir.h"
#include "tests/ui/ui_test_util.h"
#include "ui/help.h"
#include "ui/key_queue.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace zor::ui {
namespace {

using namespace testing;
using namespace zor::literals;

TEST(Desktop, RowsTwoToTwentyFourHoldThePatternAndTheEdgesStayBlank) {
  HeadlessBackend s;
  RunUi(s, [] {
    EXPECT_EQ(RowText(1), std::string(80, ' '));
    EXPECT_EQ(RowText(2), platform::Cp437ToUtf8(std::string(80, '\xB0')));
    EXPECT_EQ(RowText(24), platform::Cp437ToUtf8(std::string(80, '\xB0')));
    EXPECT_EQ(RowText(25), std::string(80, ' '));
    EXPECT_EQ(AttrAt(40, 12), A(1, 7));
  });
}

TEST(Window, FullWidthWindowWithShadowShadesOnlyTheRowBelow) {
  HeadlessBackend s;
  RunUi(s, [] {
    Colors().ShadowNext = true;
    OpenWindow(7, 1, 2, 80, 24, 2);
    EXPECT_FALSE(Colors().ShadowNext);
    EXPECT_EQ(AttrAt(2, 25), A(1, 7));  // status row outside the shadow
    for (int col = 3; col <= 80; ++col) EXPECT_EQ(AttrAt(col, 25), 8) << col;
    EXPECT_EQ(TextAt(1, 2, 2), "┌─");
    EXPECT_EQ(TextAt(80, 24, 1), "┘");
    EXPECT_EQ(AttrAt(40, 10), A(0, 3));
    CloseWindow(7);
    EXPECT_EQ(AttrAt(40, 25), A(1, 7));
    EXPECT_EQ(RowText(10), platform::Cp437ToUtf8(std::string(80, '\xB0')));
  });
}

TEST(Window, ShadowRightAndBelowKeepsTheCharacters) {
  HeadlessBackend s;
  RunUi(s, [] {
    Colors().ShadowNext = true;
    OpenWindow(1, 10, 5, 20, 8, 3);
    EXPECT_EQ(TextAt(10, 5, 1), "╔");
    EXPECT_EQ(TextAt(20, 8, 1), "╝");
    EXPECT_EQ(AttrAt(21, 5), A(1, 7));  // top row has no shadow
    for (int row = 6; row <= 8; ++row) {
      EXPECT_EQ(AttrAt(21, row), 8);
      EXPECT_EQ(AttrAt(22, row), 8);
      EXPECT_EQ(TextAt(21, row, 1), "░");
    }
    EXPECT_EQ(AttrAt(11, 9), A(1, 7));
    for (int col = 12; col <= 22; ++col) EXPECT_EQ(AttrAt(col, 9), 8);
    EXPECT_EQ(AttrAt(23, 7), A(1, 7));
  });
}

TEST(Window, NoRightShadowAtColumnSeventyNine) {
  HeadlessBackend s;
  RunUi(s, [] {
    Colors().ShadowNext = true;
    OpenWindow(1, 60, 5, 79, 8, 2);
    EXPECT_EQ(AttrAt(80, 6), A(1, 7));
    EXPECT_EQ(AttrAt(80, 9), 8);
    CloseWindow(1);
    EXPECT_EQ(AttrAt(80, 9), A(1, 7));
  });
}

TEST(Window, ShadowsAtTheScreenEdges) {
  const struct {
    int x1, y1, x2, y2;
    bool right, bottom;
  } cases[] = {
      {60, 20, 78, 25, true, false},  // bottom row: no shadow below
      {60, 5, 80, 10, false, true},
      {60, 5, 78, 24, true, true},
  };
  for (const auto& c : cases) {
    HeadlessBackend s;
    RunUi(s, [&] {
      const platform::CellBuffer before = platform::Cells();
      Colors().ShadowNext = true;
      OpenWindow(3, c.x1, c.y1, c.x2, c.y2, 2);
      int shaded = 0;
      for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col)
          if (AttrAt(col, row) == 8) ++shaded;
      const int right = c.right ? 2 * (c.y2 - c.y1) : 0;
      const int bottom = c.bottom ? std::min(c.x2 + 2, 80) - (c.x1 + 2) + 1 : 0;
      EXPECT_EQ(shaded, right + bottom) << c.x2 << "," << c.y2;
      if (c.right) {
        EXPECT_EQ(AttrAt(c.x2 + 2, c.y2), 8);
      }
      CloseWindow(3);
      EXPECT_TRUE(platform::Cells() == before);
    });
  }
}

TEST(Window, SwappedCornersGiveTheSameWindow) {
  HeadlessBackend s;
  RunUi(s, [] {
    OpenWindow(1, 10, 5, 30, 12, 3);
    const platform::CellBuffer ordered = platform::Cells();
    CloseWindow(1);
    OpenWindow(1, 30, 12, 10, 5, 3);
    EXPECT_TRUE(platform::Cells() == ordered);
  });
}

TEST(Window, FrameStylesAreClampedAndStyleOneIsBlank) {
  HeadlessBackend s;
  RunUi(s, [] {
    OpenWindow(1, 5, 5, 10, 8, 0);
    EXPECT_EQ(TextAt(5, 5, 6), "      ");
    EXPECT_EQ(AttrAt(5, 5), A(0, 3));
    OpenWindow(2, 20, 5, 25, 8, 9);
    EXPECT_EQ(TextAt(20, 5, 2), "╔═");
  });
}

TEST(Window, EachFrameStyleDrawsItsWholeFrame) {
  const struct {
    int style;
    std::string rows[4];
  } cases[] = {
      {2, {"┌────┐", "│    │", "│    │", "└────┘"}},
      {3, {"╔════╗", "║    ║", "║    ║", "╚════╝"}},
  };
  for (const auto& c : cases) {
    HeadlessBackend s;
    RunUi(s, [&] {
      OpenWindow(1, 30, 6, 35, 9, c.style);
      for (int row = 0; row < 4; ++row) EXPECT_EQ(TextAt(30, 6 + row, 6), c.rows[row]) << "style " << c.style;
    });
  }
}

TEST(Window, ClosingAnUnknownIdChangesNothing) {
  HeadlessBackend s;
  RunUi(s, [] {
    OpenWindow(1, 10, 5, 30, 12, 2);
    const platform::CellBuffer before = platform::Cells();
    CloseWindow(2);
    EXPECT_TRUE(platform::Cells() == before);
  });
}

TEST(Window, ClosingTheOlderWindowKeepsTheYoungerInTheList) {
  HeadlessBackend s;
  RunUi(s, [] {
    const platform::CellBuffer desk = platform::Cells();
    OpenWindow(1, 10, 5, 30, 12, 2);
    const platform::CellBuffer withFirst = platform::Cells();
    OpenWindow(2, 20, 8, 40, 15, 3);
    CloseWindow(1);  // its rectangle comes back as it was before it opened
    EXPECT_EQ(TextAt(10, 5, 1), "░");
    EXPECT_EQ(TextAt(30, 12, 1), "░");
    EXPECT_EQ(TextAt(40, 15, 1), "╝");  // the younger window's corner outside the rectangle
    CloseWindow(2);  // restores the younger window's area from its own save
    for (int row = 8; row <= 15; ++row)
      for (int col = 20; col <= 40; ++col)
        EXPECT_EQ(platform::ReadCell(col, row), withFirst[static_cast<std::size_t>((row - 1) * 80 + col - 1)]);
    (void)desk;
  });
}

TEST(Window, TwoWindowsWithTheSameIdCloseOldestFirst) {
  HeadlessBackend s;
  RunUi(s, [] {
    const platform::CellBuffer desk = platform::Cells();
    OpenWindow(5, 10, 5, 20, 10, 2);
    OpenWindow(5, 50, 5, 60, 10, 2);
    CloseWindow(5);
    EXPECT_EQ(TextAt(10, 5, 1), "░");
    EXPECT_EQ(TextAt(50, 5, 1), "┌");
    CloseWindow(5);
    EXPECT_TRUE(platform::Cells() == desk);
  });
}

TEST(Window, KeepsTheCurrentColours) {
  HeadlessBackend s;
  RunUi(s, [] {
    SetTextColors(14, 4);
    OpenWindow(1, 10, 5, 20, 10, 2);
    CloseWindow(1);
    int fg = 0, bg = 0;
    GetTextColors(fg, bg);
    EXPECT_EQ(fg, 14);
    EXPECT_EQ(bg, 4);
  });
}

TEST(Text, WriteCenteredUsesIntegerHalving) {
  HeadlessBackend s;
  RunUi(s, [] {
    SetTextColors(15, 1);
    WriteCentered(5, "12345678901234567890");
    EXPECT_EQ(TextAt(30, 5, 20), "12345678901234567890");
    EXPECT_EQ(TextAt(29, 5, 1), "░");
    EXPECT_EQ(AttrAt(30, 5), A(15, 1));
    WriteCentered(6, "abc");  // (80 - 3) div 2 = 38
    EXPECT_EQ(TextAt(38, 6, 3), "abc");
  });
}

TEST(Text, WriteAtWrapsAfterColumnEighty) {
  HeadlessBackend s;
  RunUi(s, [] {
    WriteAt(79, 3, "abcd");
    EXPECT_EQ(TextAt(79, 3, 2), "ab");
    EXPECT_EQ(TextAt(1, 4, 2), "cd");
  });
}

TEST(Cursor, OutputParksTheCursorAndShowCursorBringsItBack) {
  HeadlessBackend s;
  RunUi(s, [] {
    WriteAt(10, 7, "Hallo");
    EXPECT_EQ(platform::WhereX(), 81);
    EXPECT_EQ(platform::WhereY(), 25);
    EXPECT_FALSE(platform::CursorVisible());
    ShowCursor();
    EXPECT_EQ(platform::WhereX(), 15);
    EXPECT_EQ(platform::WhereY(), 7);
    EXPECT_TRUE(platform::CursorVisible());
    // A second ShowCursor has no remembered position and does nothing.
    platform::GotoXY(3, 3);
    ShowCursor();
    EXPECT_EQ(platform::WhereX(), 3);
  });
}

TEST(Cursor, ShowCursorAfterTwoHidesGoesToTheLastVisibleCell) {
  HeadlessBackend s;
  RunUi(s, [] {
    WriteAt(10, 7, "x");
    HideCursor();  // remembers the parked position
    ShowCursor();
    EXPECT_EQ(platform::WhereX(), 80);
    EXPECT_EQ(platform::WhereY(), 25);
  });
}

TEST(StatusLine, ShortTextIsCentredByPaddingBothSides) {
  HeadlessBackend s;
  RunUi(s, [] {
    const std::string text(75, 'x');
    WriteStatusLine(text);
    EXPECT_EQ(RowText(25), "   " + text + "  ");
    EXPECT_EQ(AttrAt(1, 25), A(0, 7));
    WriteStatusLine(std::string(90, 'y'));
    EXPECT_EQ(RowText(25), std::string(80, 'y'));
    const struct {
      std::size_t length, left;  // one blank on each side per pass, the right cut at 80
    } cases[] = {{0, 40}, {1, 40}, {76, 2}, {79, 1}, {80, 0}};
    for (const auto& c : cases) {
      WriteStatusLine(std::string(c.length, 'z'));
      EXPECT_EQ(RowText(25), std::string(c.left, ' ') + std::string(c.length, 'z') +
                                 std::string(80 - c.length - c.left, ' '))
          << c.length;
    }
  });
}

TEST(StatusLine, StackShowsTheEntryBelowAndFinallyABlankRow) {
  HeadlessBackend s;
  RunUi(s, [] {
    PushStatusLine("eins");
    PushStatusLine("zwei");
    EXPECT_NE(RowText(25).find("zwei"), std::string::npos);
    WriteStatusLine("drei");  // does not change the stack
    PopStatusLine();
    EXPECT_NE(RowText(25).find("eins"), std::string::npos);
    PopStatusLine();
    EXPECT_EQ(RowText(25), std::string(80, ' '));
    PopStatusLine();  // empty stack: still the default
    EXPECT_EQ(RowText(25), std::string(80, ' '));
  });
}

TEST(KeyQueue, KeysTypedFasterThanReadComeInOrderWithoutLoss) {
  HeadlessBackend s;
  std::string typed;
  for (int i = 0; i < 300; ++i) typed.push_back(static_cast<char>('a' + i % 26));
  s.Type(typed);
  std::string got;
  RunUi(s, [&] {
    for (int i = 0; i < 300; ++i) got.push_back(static_cast<char>(GetKey()));
  });
  EXPECT_EQ(got, typed);
}

TEST(KeyQueue, PushedKeysBeyondTwoHundredFiftyFiveAreDroppedAndTheRestKeepOrder) {
  HeadlessBackend s;
  RunUi(s, [] {
    for (int i = 0; i < 300; ++i) PushKey(static_cast<std::uint8_t>(1 + i % 200), 0);
    EXPECT_EQ(QueuedKeyCount(), 255);
    for (int i = 0; i < 255; ++i) ASSERT_EQ(GetKey(), 1 + i % 200) << i;
    EXPECT_EQ(QueuedKeyCount(), 0);
  });
}

TEST(KeyQueue, ExtendedKeysComeAsZeroThenScanCode) {
  HeadlessBackend s;
  s.Extended(72).Key(255).Type("a");
  RunUi(s, [] {
    PushKey(0, 80);
    EXPECT_EQ(GetKey(), 0);
    EXPECT_EQ(GetKey(), 80);
    EXPECT_EQ(GetKey(), 0);
    EXPECT_EQ(GetKey(), 72);
    // A typed 255 is delivered as 0 followed by 0.
    EXPECT_EQ(GetKey(), 0);
    EXPECT_EQ(GetKey(), 0);
    EXPECT_EQ(GetKey(), 'a');
  });
}

TEST(KeyQueue, AskingWhetherAKeyWaitsNeverWaitsOnlyTheLoopsWaitDoes) {
  HeadlessBackend s;
  int looks = 0;
  s.Expect([&] { return ++looks >= 1000; }, "a thousand looks at the keyboard").Type("a");
  RunUi(s, [&] {
    const std::uint64_t before = s.VirtualMs();
    while (!KeyWaiting()) {
    }
    EXPECT_GE(looks, 1000);
    EXPECT_EQ(s.VirtualMs(), before) << "a look at the keyboard slept";
    EXPECT_TRUE(KeyWaiting());
    WaitForInput();
    EXPECT_EQ(s.VirtualMs(), before) << "the wait returns at once while a key is queued";
    EXPECT_EQ(GetKey(), 'a');
    EXPECT_FALSE(KeyWaiting());
    WaitForInput();
    EXPECT_GT(s.VirtualMs(), before) << "with nothing queued the wait lets time pass";
  });
}

TEST(KeyQueue, PushedFOneReachesTheCaller) {
  HeadlessBackend s;
  RunUi(s, [] {
    PushKey(0, 59);
    EXPECT_TRUE(KeyWaiting());
    EXPECT_EQ(GetKey(), 0);
    EXPECT_EQ(GetKey(), 59);
  });
}

TEST(KeyQueue, TypedFOneOpensTheHelpAndIsNotQueued) {
  zor::testing::TempDir dir;
  HeadlessBackend s;
  s.Extended(59)
      .ExpectText("Hilfedatei HELP.HIX nicht gefunden.")
      .Enter()
      .ExpectNoText("nicht gefunden")
      .Type("q");
  RunUi(s, [] {
    HelpFileBase = "HELP";
    EXPECT_EQ(GetKey(), 'q');
  });
}

TEST(KeyQueue, ClearKeysEmptiesQueueAndKeyboard) {
  HeadlessBackend s;
  bool cleared = false;
  s.Type("xy").Expect([&] { return cleared; }, "keys cleared").Type("z");
  RunUi(s, [&] {
    PushKey('a', 0);
    PushKey(0, 72);
    EXPECT_EQ(GetKey(), 'a');
    EXPECT_EQ(GetKey(), 0);  // half of an extended key is pending
    ClearKeys();             // drops its scan code and "xy" waiting in the keyboard
    EXPECT_EQ(QueuedKeyCount(), 0);
    cleared = true;
    EXPECT_EQ(GetKey(), 'z');
  });
}

TEST(Mouse, DrawingLeavesTheMouseCursorShownAndHidesItWhileWriting) {
  HeadlessBackend s;
  RunUi(s, [&] {
    MouseShow();
    ASSERT_TRUE(s.MouseCursorVisible());
    const unsigned long before = platform::MouseDriverCallCount();
    OpenWindow(1, 10, 5, 20, 10, 2);
    EXPECT_TRUE(s.MouseCursorVisible());
    EXPECT_EQ(platform::MouseDriverCallCount() - before, 2u);  // one hide, one show
    WriteAt(3, 3, "x");
    CloseWindow(1);
    WriteStatusLine("y");
    EXPECT_TRUE(s.MouseCursorVisible());
    EXPECT_EQ(platform::MouseDriverCallCount() - before, 8u);
  });
}

TEST(Scheme, MonochromeScreenTakesTheMonoColumn) {
  HeadlessBackend s;
  s.SetMonochrome(true);
  RunUi(s, [] {
    EXPECT_EQ(Colors().WinBack, 0);
    EXPECT_EQ(Colors().WinText, 7);
    EXPECT_EQ(Colors().BarSelText, 15);
  });
  s.SetMonochrome(false);
  HeadlessBackend t;
  RunUi(t, [] { EXPECT_EQ(Colors().WinBack, 3); });
}

TEST(Memory, NoBlockThatLargeStopsWithTheHeapMessageAndCodeOne) {
  HeadlessBackend s;
  const int code = s.Run([] {
    InitScreen();
    CheckMemory(static_cast<std::size_t>(-1));
    return 0;
  });
  EXPECT_EQ(code, 1);
  EXPECT_NE(s.LastWords().find("Speicherüberlauf - Programm angehalten"_cp), std::string::npos);
}

}  // namespace
}  // namespace zor::ui
