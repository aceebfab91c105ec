#include <gtest/gtest.h>

#include "tests/ui/session_watch.h"
#include "tests/ui/ui_test_util.h"
#include "ui/progress.h"

namespace zor::ui {
namespace {

using namespace testing;

int Filled() {
  int n = 0;
  for (int col = 15; col <= 64; ++col)
    if (platform::ReadCell(col, 14).ch == 219) ++n;
  return n;
}

TEST(Progress, WindowTitleBarAndScale) {
  HeadlessBackend s;
  RunUi(s, [] {
    ProgressOpen("Bitte warten");
    EXPECT_EQ(TextAt(10, 10, 2), "╔═");
    EXPECT_EQ(TextAt(70, 17, 1), "╝");
    EXPECT_EQ(AttrAt(72, 12), 8);
    EXPECT_EQ(TextAt(16, 12, 12), "Bitte warten");
    EXPECT_EQ(TextAt(15, 14, 50), platform::Cp437ToUtf8(std::string(50, '\xB0')));
    EXPECT_EQ(TextAt(15, 15, 53), "0%                      50%                      100%");
    EXPECT_EQ(TextAt(39, 15, 3), "50%");
    EXPECT_EQ(AttrAt(15, 14), A(0, 3));
    ProgressClose();
    EXPECT_EQ(RowText(14), platform::Cp437ToUtf8(std::string(80, '\xB0')));
  });
}

TEST(Progress, RoundsHalvesUpAndClamps) {
  const struct {
    double percent;
    int cells;
  } cases[] = {{0.9, 0}, {1, 1}, {0, 0}, {-5, 0}, {2.9, 1}, {3, 2}, {99, 50}, {100, 50}, {150, 50}};
  for (const auto& c : cases) {
    HeadlessBackend s;
    RunUi(s, [&] {
      ProgressOpen("x");
      ProgressUpdate(c.percent);
      EXPECT_EQ(Filled(), c.cells) << c.percent;
    });
  }
}

TEST(Progress, SameLengthDrawsOnceAndASmallerValueKeepsEarlierCells) {
  HeadlessBackend s;
  RunUi(s, [] {
    ProgressOpen("x");
    ProgressUpdate(60);
    EXPECT_EQ(Filled(), 30);
    const std::uint64_t generation = platform::ScreenGeneration();
    ProgressUpdate(60.4);
    EXPECT_EQ(platform::ScreenGeneration(), generation);
    platform::WriteCellChar(20, 14, 'z');  // a rewrite would put the block back
    ProgressUpdate(30);
    EXPECT_EQ(TextAt(20, 14, 1), "█");
    EXPECT_EQ(Filled(), 30);
    ProgressClose();
    // A new window starts from nothing.
    ProgressOpen("y");
    ProgressUpdate(30);
    EXPECT_EQ(Filled(), 15);
  });
}

// The caller does not poll while the bar runs: each drawing is shown at once.
TEST(Progress, OpeningAndEveryChangeOfTheBarAreShownAtOnce) {
  HeadlessBackend s;
  SessionWatch watch(s);
  std::size_t before = 0, afterOpen = 0, afterUpdates = 0;
  RunUi(s, [&] {
    watch.Watch([&] {
      before = watch.Presented().size();
      ProgressOpen("x");
      afterOpen = watch.Presented().size();
      ProgressUpdate(10);
      ProgressUpdate(10.2);  // the same five cells: nothing new to show
      ProgressUpdate(20);
      afterUpdates = watch.Presented().size();
    });
  });
  EXPECT_EQ(afterOpen, before + 1);
  EXPECT_EQ(afterUpdates, afterOpen + 2);
  ASSERT_FALSE(watch.Presented().empty());
  int cells = 0;
  for (int col = 15; col <= 64; ++col)
    if (watch.Presented().back()[static_cast<std::size_t>(13 * 80 + col - 1)].ch == 219) ++cells;
  EXPECT_EQ(cells, 10);
}

}  // namespace
}  // namespace zor::ui
