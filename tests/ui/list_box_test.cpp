/*
 * Checks the list window: its layout, keys, mouse clicks, and the restoring of screen and colours.
 * Each test builds a list and a script, and most go through Pick, which runs PickList in fixed
 * rows and hands back its result. That result is a line number counted from 1, or 0 when the
 * window was closed without a choice.
 */
#include <gtest/gtest.h>

#include "tests/ui/ui_test_util.h"
#include "ui/list_box.h"

namespace zor::ui {
namespace {

using namespace testing;

// The numbers in the text start at 1 like the results of PickList, so a visible "Zeile 15" is also
// result 15.
LineList Lines(int n) {
  LineList list;
  for (int i = 1; i <= n; ++i) AddListLine(list, "Zeile " + std::to_string(i));
  return list;
}

// Lines of at most 8 characters and no title: columns 33 … 46; rows 10 … 20 give 9 rows.
int Pick(HeadlessBackend& s, const LineList& list, std::string_view title = "") {
  // PickList returns 0 for a cancel, so -1 shows that it never came back.
  int result = -1;
  RunUi(s, [&] { result = PickList(10, 20, list, 15, 1, 3, title); });
  return result;
}

TEST(ListBox, LayoutFrameScrollBarTitleAndHighlight) {
  HeadlessBackend s;
  s.ExpectAt(33, 10, "╔═[■]")
      .ExpectAt(46, 10, "╗")
      .ExpectAt(46, 11, "▲")
      .ExpectAt(46, 19, "▼")
      .ExpectAt(46, 12, "■")  // thumb at the top
      .ExpectAt(46, 13, "░")
      .ExpectAt(34, 11, "Zeile 1     ")
      .ExpectAttr(34, 11, A(1, 15 % 8))  // highlight reversed
      .ExpectAttr(34, 12, A(15, 1))
      .ExpectAttr(46, 15, A(1, 7))
      .ExpectAttr(47, 11, 8)  // shadow
      .ExpectAt(34, 14, "            ")  // no line 4
      .Esc();
  EXPECT_EQ(Pick(s, Lines(3)), 0);
}

TEST(ListBox, ShortListIgnoresPagingKeysAndDownStopsAtTheLastLine) {
  HeadlessBackend s;
  s.Extended(81).Extended(73).Extended(71).Extended(79).Extended(80).Extended(80).Extended(80).Extended(80)
      .ExpectAttr(34, 13, A(1, 7)).Enter();
  EXPECT_EQ(Pick(s, Lines(3)), 3);
}

TEST(ListBox, PagingKeepsTheHighlightOnTheSameRowOfTheView) {
  HeadlessBackend s;
  for (int i = 0; i < 5; ++i) s.Extended(80);
  s.Extended(81).ExpectAt(34, 16, "Zeile 15").ExpectAttr(34, 16, A(1, 7))
      .Expect([] { return platform::ReadCell(46, 15).ch == 254; }, "thumb moved")
      .Extended(71).ExpectAt(34, 11, "Zeile 1 ").Enter();
  EXPECT_EQ(Pick(s, Lines(30)), 6);
}

TEST(ListBox, PageDownStopsWithTheLastLineAtTheBottomAndEndGoesThere) {
  const struct {
    std::vector<std::uint8_t> scans;
    int result;
  } cases[] = {
      {{81}, 10},
      {{81, 81}, 19},
      {{81, 81, 81}, 22},
      {{79}, 22},
      {{79, 73}, 13},
      {{79, 73, 73, 73}, 1},
      {{72}, 1},
      {{80, 72}, 1},
      {{79, 80, 80, 80, 80, 80, 80, 80, 80, 80}, 30},
  };
  for (const auto& c : cases) {
    HeadlessBackend s;
    for (auto scan : c.scans) s.Extended(scan);
    s.Enter();
    EXPECT_EQ(Pick(s, Lines(30)), c.result) << c.scans.size();
  }
}

// The number comes from the clicked row alone: row 18 gives 8 although the list has three lines.
// Callers must compare it with the length of the list before using it as an index.
TEST(ListBox, ClickOnALineOrBelowTheLastLineReturnsItsNumber) {
  HeadlessBackend s;
  s.Click(40, 12);
  EXPECT_EQ(Pick(s, Lines(3)), 2);
  HeadlessBackend t;
  t.Click(40, 18);
  EXPECT_EQ(Pick(t, Lines(3)), 8);
}

TEST(ListBox, ArrowClicksMoveAWholePageAndTheTrackCountsAsArrow) {
  HeadlessBackend s;
  s.Click(46, 19).ExpectAt(34, 11, "Zeile 10").Click(46, 18).ExpectAt(34, 11, "Zeile 19")
      .Click(46, 11).ExpectAt(34, 11, "Zeile 10").Click(46, 12).ExpectAt(34, 11, "Zeile 1 ").Enter();
  EXPECT_EQ(Pick(s, Lines(30)), 1);
}

// Only column 36, between the brackets, closes the window. Enter on an empty list still returns 1,
// so here too the caller has to check the range.
TEST(ListBox, CloseBoxAndEnterOnAnEmptyList) {
  HeadlessBackend s;
  s.Click(35, 10).Click(37, 10).Click(36, 10);
  EXPECT_EQ(Pick(s, Lines(30)), 0);
  HeadlessBackend t;
  t.Enter();
  EXPECT_EQ(Pick(t, LineList{}), 1);
}

TEST(ListBox, LongTitleWidensTheWindowAndStandsCentred) {
  HeadlessBackend s;
  const std::string title = " Eine lange Überschrift ";  // 24 characters: width 38
  s.ExpectAt(21, 10, "╔").ExpectAt(58, 10, "╗").ExpectAt(21 + (36 - 24) / 2 + 1, 10, title).Esc();
  // The title is converted first so that "Ü" is one byte and the byte length equals the 24 columns
  // used for centring.
  EXPECT_EQ(Pick(s, Lines(3), platform::Utf8ToCp437(title)), 0);
}

TEST(ListBox, WindowsReachingColumnSeventyNineHaveNoShadow) {
  for (const int len : {76, 77, 78, 90}) {
    HeadlessBackend s;
    LineList list;
    AddListLine(list, std::string(static_cast<std::size_t>(len), 'x'));
    const bool shadow = len == 76;
    s.Expect([shadow] { return (platform::ReadCell(5, 21).attr == 8) == shadow; }, "shadow as expected").Esc();
    EXPECT_EQ(Pick(s, list), 0);
    if (len >= 78) {
      // Pick takes the list as const, so the cut to 78 characters happens in AddListLine.
      EXPECT_EQ(list[0].size(), 78u);
    }
  }
}

TEST(ListBox, RestoresScreenAndWindowColours) {
  HeadlessBackend s;
  s.Esc();
  RunUi(s, [] {
    const platform::CellBuffer before = platform::Cells();
    PickList(5, 22, Lines(40), 15, 1, 2, "Titel");
    EXPECT_TRUE(platform::Cells() == before);
    EXPECT_EQ(Colors().WinText, 0);
    EXPECT_EQ(Colors().WinBack, 3);
  });
}

}  // namespace
}  // namespace zor::ui
