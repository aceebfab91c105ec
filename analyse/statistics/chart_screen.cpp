/*
 * Shows the comparison in two forms made from the same ChartData: DrawChartScreen paints pixels
 * straight into the framebuffer, ChartTextView builds a grid of character cells and returns it.
 * Both work from the background through labels and grid to the dates and bars of each run, because
 * later parts paint over earlier ones. BarHeight scales the pixel bars, TextBarEighths the cell
 * bars. Each form covers its whole area, so buttons have to be drawn afterwards.
 */
#include "analyse/statistics/chart_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analyse/statistics/chart_buttons.h"
#include "analyse/statistics/chart_colours.h"
#include "platform/cp437.h"

namespace zor::statistics {
namespace {

using namespace zor::literals;
using namespace platform;

constexpr std::string_view kTitle = "VERGLEICHSSTATISTIK ÜBER TESTERGEBNISSE"_cp;
// Padded to 12 characters each, so that the colons stand in one column.
constexpr std::string_view kLabels[] = {"   Testname:", "Teilbereich:", " Testperson:"};
constexpr std::string_view kDateLabels[] = {"Testdatum", "     Tag:", "   Monat:", "    Jahr:"};
constexpr std::string_view kAxisTitle[] = {"Erreichte Punkte in Prozent ", "  der maximalen Punktzahl   "};
constexpr int kFieldWidth = 45;

// The test's name without the blank at each end.
std::string BareTestName(const std::string& name) {
  // Drops the first and last character without looking at them; a name too short for both gives an
  // empty text.
  if (name.size() < 2) return {};
  return name.substr(1, name.size() - 2);
}

std::string GridLabel(int percent) {
  char text[16];
  std::snprintf(text, sizeof text, "%7d%%", percent);
  return text;
}

// --- the text view --------------------------------------------------------

class Cells {
 public:
  Cells() { view_.fill(ViewCell{U' ', kBlack, kPage}); }

  void Put(int col, int row, char32_t ch, int fg, int bg) {
    if (col < 1 || col > kViewColumns || row < 1 || row > kViewRows) return;
    view_[static_cast<std::size_t>((row - 1) * kViewColumns + col - 1)] =
        ViewCell{ch, static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
  }
  void Text(int col, int row, std::string_view cp437, int fg, int bg) {
    // The cast to unsigned char matters: CP437 umlauts lie above 127 and could otherwise give a
    // negative index.
    for (std::size_t i = 0; i < cp437.size(); ++i)
      Put(col + static_cast<int>(i), row, kCp437Unicode[static_cast<unsigned char>(cp437[i])], fg, bg);
  }
  void Fill(int col1, int row1, int col2, int row2, int bg) {
    for (int row = row1; row <= row2; ++row)
      for (int col = col1; col <= col2; ++col) Put(col, row, U' ', kBlack, bg);
  }
  const TextView& View() const { return view_; }

 private:
  TextView view_;
};

// A text field as a dark sunken strip with white text.
void TextField(Cells& cells, int col, int row, std::string_view text, int width) {
  std::string s(text.substr(0, static_cast<std::size_t>(width)));
  s.resize(static_cast<std::size_t>(width), ' ');
  cells.Text(col, row, s, kWhite, kDarkGrey);
}

// Lower eighth blocks ▁ … █ by eighths 1..8.
char32_t LowerBlock(int eighths) { return eighths >= 8 ? U'\u2588' : static_cast<char32_t>(U'\u2580' + eighths); }

}  // namespace

void DrawChartScreen(const ChartData& data) {
  SetFillColor(kLightGrey);
  FillRect(0, 0, kGraphicsWidth - 1, kGraphicsHeight - 1);
  SetDrawColor(kBlack);
  OutTextXY(81, 3, kTitle);
  // Underlines the title exactly: 39 characters of 8 pixels from 81 on end at 81 + 312 - 1 = 392.
  Line(81, 11, 392, 11);
  for (int i = 0; i < 3; ++i) OutTextXY(2, 20 + 10 * i, kLabels[i]);
  // DrawTextField writes in the current colour and restores it, so one setting serves all three
  // fields.
  SetDrawColor(kWhite);
  DrawTextField(104, 20, BareTestName(data.testName), kFieldWidth);
  DrawTextField(104, 30, data.subArea, kFieldWidth);
  DrawTextField(104, 40, data.personLine, kFieldWidth);
  SetFillColor(kBlue);
  FillRect(0, 56, kGraphicsWidth - 1, 300);
  SetDrawColor(kBlack);
  for (int i = 0; i < 4; ++i) OutTextXY(2, 309 + 10 * i, kDateLabels[i]);
  SetDrawColor(kLightBlue);
  // Eleven lines from 0 to 100 %. kGridStep has to agree with the 23 pixels per 10 % of BarHeight,
  // or the bars no longer match the lines.
  for (int i = 0; i <= 10; ++i) Line(80, kBaseLine - kGridStep * i, kGraphicsWidth - 1, kBaseLine - kGridStep * i);
  SetDrawColor(kWhite);
  for (int i = 0; i <= 10; ++i) OutTextXY(0, kBaseLine - kGridStep * i - 3, GridLabel(10 * i));
  SetTextDirection(TextDirection::kUpwards);
  OutTextXY(20, 60, kAxisTitle[0]);
  OutTextXY(30, 60, kAxisTitle[1]);
  SetTextDirection(TextDirection::kHorizontal);

  for (std::size_t k = 0; k < data.runs.size() && k < kMaxChartRuns; ++k) {
    const ChartRun& run = data.runs[k];
    const int x = BarLeft(static_cast<int>(k));
    SetDrawColor(kWhite);
    DrawTextField(x, 319, run.day, 2);
    DrawTextField(x, 329, run.month, 2);
    DrawTextField(x, 339, run.year, 2);
    SetDrawColor(kRed);
    SetFillColor(kLightRed);
    // The height is not limited here: a run above 100 % rises past the top grid line, and a
    // negative one puts the bar's other end below the base line.
    Bar3D(x, kBaseLine - BarHeight(run.percent), x + 15, kBaseLine, 6, true);
  }
}

// One text row stands for 10 % and has 8 eighths, so 35 % gives 28, three and a half rows.
int TextBarEighths(long double percent) {
  // Clamped first: the view has no room beyond its plot anyway.
  const long double p = std::clamp(percent, -1000.0L, 1000.0L);
  return static_cast<int>(std::nearbyintl(p * 8.0L / 10.0L));
}

TextView ChartTextView(const ChartData& data) {
  Cells cells;
  cells.Text(11, 1, kTitle, kBlack, kPage);
  for (int col = 11; col < 11 + static_cast<int>(kTitle.size()); ++col) cells.Put(col, 2, U'\u2594', kBlack, kPage);  // ▔
  for (int i = 0; i < 3; ++i) cells.Text(1, 3 + i, kLabels[i], kBlack, kPage);
  TextField(cells, 14, 3, BareTestName(data.testName), kFieldWidth);
  TextField(cells, 14, 4, data.subArea, kFieldWidth);
  TextField(cells, 14, 5, data.personLine, kFieldWidth);

  // The plot: a row per 10 %, each grid line at the foot of its label's row.
  cells.Fill(1, kTextTopRow, kViewColumns, kTextBaseRow + 1, kBlue);
  std::string axis = "Erreichte Punkte in Prozent der maximalen Punktzahl";
  cells.Text(2, kTextTopRow, axis, kWhite, kBlue);
  for (int i = 0; i <= 10; ++i) {
    const int row = kTextBaseRow - i;
    cells.Text(1, row, GridLabel(10 * i), kWhite, kBlue);
    for (int col = 11; col <= kViewColumns; ++col) cells.Put(col, row, U'\u2581', kLightBlue, kBlue);  // ▁
  }
  for (int i = 0; i < 4; ++i) cells.Text(1, 22 + i, kDateLabels[i], kBlack, kPage);

  // Limits a bar to the rows from kTextBaseRow up to the one under kTextTopRow, so a run far above
  // 100 % cannot cover the title.
  const int maxEighths = 8 * (kTextBaseRow - kTextTopRow);  // below the axis title
  for (std::size_t k = 0; k < data.runs.size() && k < kMaxChartRuns; ++k) {
    const ChartRun& run = data.runs[k];
    const int col = TextBarColumn(static_cast<int>(k));
    TextField(cells, col, 23, run.day, 2);
    TextField(cells, col, 24, run.month, 2);
    TextField(cells, col, 25, run.year, 2);
    const int eighths = std::min(TextBarEighths(run.percent), maxEighths);
    // Covers negative runs and small ones that round to nothing, such as 0.6 % with 0.48 eighths.
    if (eighths <= 0) {
      // A flat bar: a red line on the base line.
      cells.Put(col, kTextBaseRow, U'\u2581', kRed, kBlue);
      cells.Put(col + 1, kTextBaseRow, U'\u2581', kRed, kBlue);
      continue;
    }
    // Builds the bar upwards, 8 eighths per row. For 28, left runs through 28, 20, 12 and 4: three
    // full rows and a half block on top. LowerBlock needs at least 1, which the loop condition
    // ensures.
    for (int row = kTextBaseRow, left = eighths; left > 0; --row, left -= 8) {
      const char32_t block = LowerBlock(std::min(left, 8));
      cells.Put(col, row, block, kLightRed, kBlue);
      cells.Put(col + 1, row, block, kLightRed, kBlue);
      // The side face, darker, beside every whole row of the bar.
      if (left >= 8) cells.Put(col + 2, row, U'\u258C', kRed, kBlue);  // ▌
    }
  }
  return cells.View();
}

}  // namespace zor::statistics
