/*
 * Prints the comparison line by line through the printer module, from the header through the bar
 * rows to the dates. Bars and dates line up because every row has a 9-character margin followed by
 * 3 characters per run.
 */
#include "analyse/statistics/chart_printout.h"

#include <cstdio>
#include <string>

#include "analyse/printer/printer.h"
#include "platform/cp437.h"
#include "ui/progress.h"

namespace zor::statistics {
namespace {

using namespace zor::literals;
using printer::PrinterType;

constexpr char kBlock = '\xB0';  // ░

std::string BarRow(const ChartData& data, int v) {
  std::string row;
  char fill = ' ';
  if (v % 10 == 0) {
    char number[16];
    std::snprintf(number, sizeof number, "%6d", v);
    // Six digits, the percent sign, a blank and an underscore make the 9 characters that the other
    // rows fill with blanks.
    row = std::string(number) + "% _";
    fill = '_';
  } else {
    row.assign(9, ' ');
  }
  for (int k = 0; k < kMaxChartRuns; ++k) {
    // Row v stands for the step from v to v + 5: 50 % fills the rows 0 to 45, and anything below 5
    // % prints no block.
    const bool block = k < static_cast<int>(data.runs.size()) && data.runs[static_cast<std::size_t>(k)].percent >= v + 5;
    if (block) row += std::string(2, kBlock) + fill;
    else row.append(3, fill);
  }
  return row;
}

}  // namespace

void PrintComparison(const ChartData& data) {
  using printer::PrintLine;
  using printer::PrintRaw;
  PrintLine(std::string(" ") + std::string(PrinterType.WideOn.Text()) +
            std::string("VERGLEICHSSTATISTIK ÜBER TESTERGEBNISSE"_cp) + std::string(PrinterType.WideOff.Text()));
  PrintLine("");
  const std::string boldOn(PrinterType.BoldOn.Text()), boldOff(PrinterType.BoldOff.Text());
  // No blank after the colon, because testName brings its own.
  PrintLine("      Testname:" + boldOn + data.testName + boldOff);
  PrintLine("   Teilbereich: " + boldOn + data.subArea + boldOff);
  PrintLine("    Testperson: " + boldOn + data.personLine + boldOff);
  PrintLine("");
  PrintLine("");
  for (int v = 100; v >= 0; v -= 5) {
    ui::ProgressUpdate(100 - v);
    PrintLine(BarRow(data, v));
  }
  PrintLine("");
  PrintRaw("    Tag: ");
  for (const ChartRun& run : data.runs) PrintRaw(run.day + " ");
  PrintLine("");
  PrintRaw("  Monat: ");
  for (const ChartRun& run : data.runs) PrintRaw(run.month + " ");
  PrintLine("");
  PrintRaw("   Jahr: ");
  for (const ChartRun& run : data.runs) PrintRaw(run.year + " ");
  PrintRaw("\f");
}

}  // namespace zor::statistics
