#include "analyse/statistics/chart_screen.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "tests/statistics/chart_fixtures.h"

namespace zor::statistics {
namespace {

using namespace testing;
using platform::Framebuffer;

class ChartScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallBackend(&backend_);
    ASSERT_TRUE(platform::EnterGraphics());
  }
  void TearDown() override {
    platform::LeaveGraphics();
    platform::InstallBackend(nullptr);
  }
  // Draws the chart of Aktivität (test 1, letter A) for these runs.
  const Framebuffer& Draw(const std::vector<persons::ResultRecord>& runs, std::string vorname = "Anna",
                          std::string name = "Berg") {
    data_ = MakeChartData(1, 'A', "Aktivität", Person(vorname, name, false), ListOf(runs));
    DrawChartScreen(data_);
    return platform::GraphicsPixels();
  }
  // The topmost row of the bar's front edge at x (its outline colour).
  static int FrontTop(const Framebuffer& fb, int x) {
    for (int y = 0; y <= kBaseLine; ++y)
      if (Px(fb, x, y) == 4) return y;
    return -1;
  }

  platform::headless::HeadlessBackend backend_;
  ChartData data_;
};

TEST_F(ChartScreen, PlotAreaAndElevenGridLines) {
  const Framebuffer& fb = Draw({Completed(7, 1, 'A', 20, 40)});
  EXPECT_EQ(Px(fb, 420, 5), 7);    // background
  EXPECT_EQ(Px(fb, 5, 55), 7);
  EXPECT_EQ(Px(fb, 600, 57), 1);   // plot
  EXPECT_EQ(Px(fb, 70, 299), 1);
  EXPECT_EQ(Px(fb, 300, 301), 7);
  for (int i = 0; i <= 10; ++i) {
    const int y = 294 - 23 * i;
    EXPECT_EQ(Px(fb, 80, y), 9) << i;
    EXPECT_EQ(Px(fb, 639, y), 9) << i;
    EXPECT_EQ(Px(fb, 79, y), 1) << i;
    EXPECT_EQ(Px(fb, 639, y - 1), 1) << i;
  }
  EXPECT_EQ(Px(fb, 600, 294 - 23 * 10 - 5), 1);  // no line above 100 %
}

TEST_F(ChartScreen, BarsOfFiftyAndHundredPercentAre115And230PixelsHigh) {
  const Framebuffer& fb = Draw({Completed(7, 1, 'A', 20, 40), Completed(7, 1, 'A', 33, 33)});
  EXPECT_EQ(FrontTop(fb, BarLeft(0)), 294 - 115);
  EXPECT_EQ(FrontTop(fb, BarLeft(1)), 294 - 230);
  // The front is filled light red down to the base line, nothing below it.
  for (int y = 294 - 114; y < 294; ++y) EXPECT_EQ(Px(fb, BarLeft(0) + 8, y), 12) << y;
  EXPECT_EQ(Px(fb, BarLeft(0) + 8, 294), 4);
  EXPECT_EQ(Px(fb, BarLeft(0) + 8, 295), 1);
  EXPECT_EQ(Px(fb, BarLeft(0) + 15, 250), 4);  // right edge at x + 15
  EXPECT_EQ(Px(fb, BarLeft(0) + 16, 250), 12);  // the side face behind it
  EXPECT_EQ(Px(fb, BarLeft(0) + 21, 250), 4);  // its back edge, depth 6
  EXPECT_EQ(Px(fb, BarLeft(0) + 22, 250), 1);
  EXPECT_EQ(Px(fb, BarLeft(2) + 8, 290), 1);   // no third run, no bar
}

TEST_F(ChartScreen, RunWithoutMaximumIsFlat) {
  const Framebuffer& fb = Draw({Completed(7, 1, 'A', 12, 0), Completed(7, 1, 'A', -5, -3)});
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(FrontTop(fb, BarLeft(k)), 294) << k;
    for (int x = BarLeft(k); x <= BarLeft(k) + 15; ++x) EXPECT_EQ(Px(fb, x, 294), 4);
  }
}

TEST_F(ChartScreen, HeightsRoundToTheNearestPixelHalvesToEven) {
  // 5 % is 11.5 pixels (→ 12), 15 % is 34.5 (→ 34), 1/3 % is 0.77 (→ 1).
  const Framebuffer& fb = Draw({Completed(7, 1, 'A', 1, 20), Completed(7, 1, 'A', 3, 20), Completed(7, 1, 'A', 1, 300)});
  EXPECT_EQ(FrontTop(fb, BarLeft(0)), 294 - 12);
  EXPECT_EQ(FrontTop(fb, BarLeft(1)), 294 - 34);
  EXPECT_EQ(FrontTop(fb, BarLeft(2)), 294 - 1);
}

TEST_F(ChartScreen, AtMostTwentyTwoRunsNewestLeft) {
  std::vector<persons::ResultRecord> runs;
  for (int k = 0; k < 23; ++k) runs.push_back(Completed(7, 1, 'A', k + 1, 40, k + 1));
  const Framebuffer& fb = Draw(runs);
  ASSERT_EQ(data_.runs.size(), 22u);
  EXPECT_EQ(data_.runs[0].day, "01");
  EXPECT_EQ(data_.runs[21].day, "22");
  EXPECT_EQ(FrontTop(fb, BarLeft(0)), 294 - 6);    // 2.5 % → 5.75 → 6
  EXPECT_EQ(FrontTop(fb, BarLeft(21)), 294 - 126);  // 55 % → 126.5, halves to even
  EXPECT_EQ(Px(fb, BarLeft(22) + 8, 293), 1);
  EXPECT_EQ(Px(fb, BarLeft(22), 320), 7);  // no date field either
}

TEST_F(ChartScreen, DateFieldsAreSunken) {
  const Framebuffer& fb = Draw({Completed(7, 1, 'A', 20, 40, 9, 11, 2024)});
  EXPECT_EQ(data_.runs[0].day, "09");
  EXPECT_EQ(data_.runs[0].month, "11");
  EXPECT_EQ(data_.runs[0].year, "24");
  for (int y : {319, 329, 339}) {
    const int x = BarLeft(0), r = x + 16, b = y + 8;
    EXPECT_EQ(Px(fb, x - 2, y - 1), 8) << y;  // dark above and left
    EXPECT_EQ(Px(fb, x - 2, b), 8) << y;
    EXPECT_EQ(Px(fb, r, y - 1), 8) << y;
    EXPECT_EQ(Px(fb, x - 1, b), 15) << y;     // white below and right
    EXPECT_EQ(Px(fb, r, b), 15) << y;
    EXPECT_EQ(Px(fb, r, y), 15) << y;
    int white = 0;  // the digits in white
    for (int yy = y; yy < y + 8; ++yy)
      for (int xx = x; xx < r; ++xx) white += Px(fb, xx, yy) == 15;
    EXPECT_GT(white, 10) << y;
  }
}

TEST_F(ChartScreen, TitleUnderlineAndHeaderFields) {
  const Framebuffer& fb = Draw({Completed(7, 1, 'A', 20, 40)}, std::string(30, 'V'), std::string(30, 'N'));
  EXPECT_EQ(data_.personLine, "Frau " + std::string(30, 'V') + " " + std::string(30, 'N'));
  for (int x = 81; x <= 392; ++x) EXPECT_EQ(Px(fb, x, 11), 0) << x;
  EXPECT_EQ(Px(fb, 393, 11), 7);
  int black = 0;
  for (int y = 3; y <= 10; ++y)
    for (int x = 81; x < 81 + 8 * 39; ++x) black += Px(fb, x, y) == 0;
  EXPECT_GT(black, 200);
  // The person line is cut to 45 characters: the field ends at x 104 + 360.
  for (int y = 40; y <= 47; ++y) {
    EXPECT_EQ(Px(fb, 464, y), 15);
    for (int x = 466; x < 472; ++x) EXPECT_EQ(Px(fb, x, y), 7) << x << "," << y;
  }
}

TEST_F(ChartScreen, AxisTitleReadsUpwardsInTheLeftMargin) {
  const Framebuffer& fb = Draw({});
  // Its white lies in the two columns of text, from y 60 down to y 283
  // (28 characters); its first character at the bottom, the trailing blanks
  // at the top, clear of the 100 % label.
  auto whiteIn = [&](int x1, int x2, int y1, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += Px(fb, x, y) == 15;
    return n;
  };
  EXPECT_GT(whiteIn(20, 27, 276, 283), 5);  // "E"
  EXPECT_EQ(whiteIn(20, 27, 60, 67), 0);    // trailing blank
  EXPECT_EQ(whiteIn(30, 37, 69, 83), 0);    // trailing blanks (the 100 % label above)
  EXPECT_EQ(whiteIn(30, 37, 268, 283), 0);  // two leading blanks
  EXPECT_GT(whiteIn(30, 37, 252, 267), 5);  // "d"
  EXPECT_EQ(whiteIn(20, 37, 284, 288), 0);
  EXPECT_EQ(whiteIn(20, 37, 56, 59), 0);
  // Nothing of it reaches the grid.
  EXPECT_EQ(whiteIn(80, 95, 56, 300), 0);
}

TEST_F(ChartScreen, ExtremePercentagesStayInsideTheFramebuffer) {
  // 32767 / 1 is 3 276 700 %, far above the screen; −32768 / 1 far below.
  const Framebuffer& fb = Draw({Completed(7, 1, 'A', 32767, 1), Completed(7, 1, 'A', -32768, 1), Completed(7, 1, 'A', 120, 40)});
  EXPECT_EQ(Px(fb, BarLeft(0) + 8, 1), 12);
  EXPECT_EQ(Px(fb, BarLeft(0) + 8, 349), 7);   // nothing below the base line
  EXPECT_EQ(Px(fb, BarLeft(1) + 8, 349), 12);  // the negative bar hangs down
  EXPECT_EQ(FrontTop(fb, BarLeft(2)), 0);  // 300 %: cut at the top
}

}  // namespace
}  // namespace zor::statistics
