/*
 * Checks the chart's character-cell rendering, the text counterpart of the pixel chart. Three
 * tests build a view directly from runs and read its cells by 1-based column and row, with no
 * backend installed. The last one enters graphics on a headless backend, hands the view to the
 * platform and lets the button code write into it. It then compares those cells with the pixel
 * rectangles of the same buttons.
 */
#include <gtest/gtest.h>

#include "analyse/statistics/chart_buttons.h"
#include "analyse/statistics/chart_screen.h"
#include "platform/headless/headless_backend.h"
#include "tests/statistics/chart_fixtures.h"

namespace zor::statistics {
namespace {

using namespace testing;
using platform::TextView;

TextView ViewOf(const std::vector<persons::ResultRecord>& runs, bool male = true, std::string vorname = "Karl",
                std::string name = "Meier") {
  return ChartTextView(MakeChartData(4, 'D', "Dogmatismus", Person(vorname, name, male), ListOf(runs)));
}

// Rows of the bar in column col, from the base row up, as characters.
std::u32string BarColumn(const TextView& v, int col) {
  std::u32string s;
  // Reads upwards, so a partly filled block at the bar's tip comes last in the string.
  for (int row = kTextBaseRow; row >= kTextTopRow; --row) {
    const auto& c = CellAt(v, col, row);
    // Only the bar colours count, 12 for the fill and 4 for a flat bar. Without this test the
    // grid's '▁' in colour 9 on the base row would pass for a bar.
    if (c.fg != 12 && c.fg != 4) break;
    s += c.ch;
  }
  return s;
}

TEST(ChartTextView, SameTextsLaidOutForTheCells) {
  const TextView v = ViewOf({Completed(7, 4, 'D', 1, 2, 9, 11, 2024)});
  EXPECT_EQ(ViewText(v, 11, 1, 39), "VERGLEICHSSTATISTIK ÜBER TESTERGEBNISSE");
  EXPECT_EQ(ViewText(v, 1, 3, 12), "   Testname:");
  EXPECT_EQ(ViewText(v, 14, 3, 12), "Feingefühl  ");
  EXPECT_EQ(ViewText(v, 1, 4, 12), "Teilbereich:");
  EXPECT_EQ(ViewText(v, 14, 4, 11), "Dogmatismus");
  EXPECT_EQ(ViewText(v, 1, 5, 12), " Testperson:");
  EXPECT_EQ(ViewText(v, 14, 5, 16), "Herr Karl Meier ");
  EXPECT_EQ(CellAt(v, 14, 5).fg, 15);
  // One row stands for 10 %, so the 100 % label is ten rows above the base row and the 50 % label
  // five.
  EXPECT_EQ(ViewText(v, 1, kTextBaseRow - 10, 8), "    100%");
  EXPECT_EQ(ViewText(v, 1, kTextBaseRow - 5, 8), "     50%");
  EXPECT_EQ(ViewText(v, 1, kTextBaseRow, 8), "      0%");
  EXPECT_EQ(ViewText(v, 1, 22, 9), "Testdatum");
  EXPECT_EQ(ViewText(v, 1, 23, 9), "     Tag:");
  EXPECT_EQ(ViewText(v, 1, 24, 9), "   Monat:");
  EXPECT_EQ(ViewText(v, 1, 25, 9), "    Jahr:");
  EXPECT_EQ(ViewText(v, TextBarColumn(0), 23, 2), "09");
  EXPECT_EQ(ViewText(v, TextBarColumn(0), 24, 2), "11");
  EXPECT_EQ(ViewText(v, TextBarColumn(0), 25, 2), "24");
  EXPECT_EQ(ViewText(v, TextBarColumn(1), 23, 2), "  ");
  EXPECT_NE(ViewText(v, 1, kTextTopRow, 80).find("Erreichte Punkte in Prozent der maximalen Punktzahl"), std::string::npos);
}

TEST(ChartTextView, BarsInEighthsOfARowPerTenPercent) {
  // A full row is eight eighths. 3 of 8 points is 37.5 %, or 3.75 rows: three full blocks and '▆'
  // for the remaining six eighths. A maximum of 0 gives a flat bar instead of a division.
  const TextView v = ViewOf({Completed(7, 4, 'D', 20, 40), Completed(7, 4, 'D', 33, 33), Completed(7, 4, 'D', 3, 8),
                             Completed(7, 4, 'D', 5, 0), Completed(7, 4, 'D', 1, 160)});
  EXPECT_EQ(BarColumn(v, TextBarColumn(0)), U"█████");       // 50 %
  EXPECT_EQ(BarColumn(v, TextBarColumn(0) + 1), U"█████");   // two cells wide
  EXPECT_EQ(BarColumn(v, TextBarColumn(1)), U"██████████");  // 100 %
  EXPECT_EQ(BarColumn(v, TextBarColumn(2)), U"███▆");        // 37.5 %: 30 eighths
  EXPECT_EQ(BarColumn(v, TextBarColumn(3)), U"▁");           // flat
  EXPECT_EQ(CellAt(v, TextBarColumn(3), kTextBaseRow).fg, 4);
  EXPECT_EQ(BarColumn(v, TextBarColumn(4)), U"▁");           // 0.625 %: half an eighth, to even
  EXPECT_EQ(CellAt(v, TextBarColumn(0) + 2, kTextBaseRow).ch, U'▌');  // the side face
  EXPECT_EQ(CellAt(v, 60, kTextBaseRow).ch, U'▁');                   // grid line
  EXPECT_EQ(CellAt(v, 60, kTextBaseRow).fg, 9);
}

TEST(ChartTextView, TallAndNegativeBarsStayInThePlot) {
  const TextView v = ViewOf({Completed(7, 4, 'D', 32767, 1), Completed(7, 4, 'D', -32768, 1)});
  // The loop in BarColumn could return one character more than this. The bar has to leave the top
  // row free, because the axis title is written there.
  EXPECT_EQ(BarColumn(v, TextBarColumn(0)).size(), static_cast<std::size_t>(kTextBaseRow - kTextTopRow));
  EXPECT_EQ(BarColumn(v, TextBarColumn(1)), U"▁");
  // A negative bar must not run down into the date labels below the base row.
  EXPECT_EQ(ViewText(v, 1, 22, 9), "Testdatum");
}

TEST(ChartTextView, ButtonCellsLieOnTheirPixelButtons) {
  platform::headless::HeadlessBackend backend;
  platform::InstallBackend(&backend);
  ASSERT_TRUE(platform::EnterGraphics());
  // The view is set before DrawButtons, which adds the captions and hot key colours to it.
  platform::SetGraphicsTextView(ViewOf({}));
  AddButton(472, 1, 17, "Statistik Drucken", 1, 11);
  AddButton(472, 28, 17, "<ESC> = Abbrechen ", 2, 9);
  DrawButtons();
  const TextView& v = platform::GraphicsTextView();
  EXPECT_EQ(ViewText(v, 60, 1, 20), " Statistik Drucken  ");
  EXPECT_EQ(ViewText(v, 60, 3, 20), " <ESC> = Abbrechen  ");
  // The caption starts one cell after the button's left column 60, so its 11th character is in
  // column 71.
  EXPECT_EQ(CellAt(v, 60 + 11, 1).fg, 4);  // the hot key D
  EXPECT_EQ(CellAt(v, 60 + 9, 3).fg, 4);   // the hot key A
  // Every cell whose centre lies on a pixel button shows that button, and
  // only those: a click on a cell is a click on its centre.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      const int x = platform::ViewCellCentreX(col), y = platform::ViewCellCentreY(row);
      int id = 0;
      for (const ButtonRecord& b : Buttons())
        if (x >= b.left && x <= b.right && y >= b.top && y <= b.bottom) id = b.id;
      const bool face = CellAt(v, col, row).bg == 15;
      // The two buttons together cover columns 60 to 80 of rows 1 to 4, with no gap between them.
      const bool onButton = (col >= 60 && row <= 4);
      EXPECT_EQ(id != 0, onButton) << col << "," << row;
      if (face) {
        EXPECT_NE(id, 0) << col << "," << row;
      }
    }
  FreeButtons(7);
  // Checks 21 columns, one more than the captions above, to reach the screen's last column.
  EXPECT_EQ(ViewText(platform::GraphicsTextView(), 60, 1, 21), std::string(21, ' '));
  platform::LeaveGraphics();
  // The backend is a local object, so it is uninstalled before it goes out of scope.
  platform::InstallBackend(nullptr);
}

}  // namespace
}  // namespace zor::statistics
