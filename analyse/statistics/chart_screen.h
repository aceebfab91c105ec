// The comparison chart on the 640×350 graphics screen, and the same chart
// in the graphics text view for terminals without pixel graphics, laid out
// for 80×25 cells.
#pragma once

#include "analyse/statistics/chart_data.h"
#include "platform/graphics.h"

namespace zor::statistics {

// Pixel geometry of the chart.
inline constexpr int kBaseLine = 294;  // 0 %
inline constexpr int kGridStep = 23;   // pixels per 10 %
constexpr int BarLeft(int k) { return 24 * (k + 4); }

// Everything but the buttons, into the framebuffer.
void DrawChartScreen(const ChartData& data);

// Text view geometry: a row per 10 %, the 0 % line at the foot of
// kTextBaseRow; bar k in two columns from TextBarColumn(k).
inline constexpr int kTextBaseRow = 20;
inline constexpr int kTextTopRow = 6;  // the plot's first row
constexpr int TextBarColumn(int k) { return 13 + 3 * k; }
// A bar's height in eighths of a row, to the nearest eighth, halves to even.
int TextBarEighths(long double percent);

// Everything but the buttons, as cells.
platform::TextView ChartTextView(const ChartData& data);

}  // namespace zor::statistics
