#include "analyse/statistics/chart_printout.h"

#include <cstdio>
#include <string>

#include "analyse/printer/printer.h"
#include "platform/cp437.h"
#include "platform/terminal/colour_map.h"
#include "ui/progress.h"

namespace zor::statistics {
namespace {

using namespace zor::literals;
using printer::DocumentLine;
using printer::DocumentSpan;
using printer::PrinterType;

constexpr char kBlock = '\xB0';  // ░
constexpr int kBarRows = 21;     // 100 %, 95 %, … 0 %
constexpr int kFirstBarRow = 7;  // after the title, its empty line, three header lines and two empty lines
// EGA high resolution shows 640×350 on a 4:3 screen.
constexpr double kEgaPixelAspect = 1.37;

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

DocumentLine Plain(std::string text) { return DocumentLine{{DocumentSpan{std::move(text)}}}; }

DocumentLine Labelled(std::string label, std::string value) {
  return DocumentLine{{DocumentSpan{std::move(label)}, DocumentSpan{std::move(value), true, false}}};
}

std::string DateRow(std::string label, const ChartData& data, std::string ChartRun::*part) {
  for (const ChartRun& run : data.runs) label += run.*part + " ";
  return label;
}

// The bytes of a line for the printer: bold and double width between the
// model's sequences.
std::string RawLine(const DocumentLine& line) {
  std::string out;
  for (const DocumentSpan& span : line.spans) {
    if (span.bold) out += PrinterType.BoldOn.Text();
    if (span.wide) out += PrinterType.WideOn.Text();
    out += span.text;
    if (span.wide) out += PrinterType.WideOff.Text();
    if (span.bold) out += PrinterType.BoldOff.Text();
  }
  return out;
}

}  // namespace

std::vector<DocumentLine> ComparisonLines(const ChartData& data) {
  std::vector<DocumentLine> lines;
  lines.push_back(DocumentLine{{DocumentSpan{" "}, DocumentSpan{std::string("VERGLEICHSSTATISTIK ÜBER TESTERGEBNISSE"_cp), false, true}}});
  lines.push_back(Plain(""));
  lines.push_back(Labelled("      Testname:", data.testName));
  lines.push_back(Labelled("   Teilbereich: ", data.subArea));
  lines.push_back(Labelled("    Testperson: ", data.personLine));
  lines.push_back(Plain(""));
  lines.push_back(Plain(""));
  for (int v = 100; v >= 0; v -= 5) lines.push_back(Plain(BarRow(data, v)));
  lines.push_back(Plain(""));
  lines.push_back(Plain(DateRow("    Tag: ", data, &ChartRun::day)));
  lines.push_back(Plain(DateRow("  Monat: ", data, &ChartRun::month)));
  lines.push_back(Plain(DateRow("   Jahr: ", data, &ChartRun::year)));
  return lines;
}

void PrintComparison(const ChartData& data) {
  const std::vector<DocumentLine> lines = ComparisonLines(data);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int row = static_cast<int>(i) - kFirstBarRow;
    if (row >= 0 && row < kBarRows) ui::ProgressUpdate(5 * row);
    // The last date row ends with the form feed alone, no line end before it.
    if (i + 1 < lines.size()) printer::PrintLine(RawLine(lines[i]));
    else printer::PrintRaw(RawLine(lines[i]) + "\f");
  }
}

printer::PrintDocument ComparisonDocument(const ChartData& data, const platform::Framebuffer& chart) {
  printer::PrintDocument document;
  printer::DocumentPicture picture;
  picture.width = platform::kGraphicsWidth;
  picture.height = platform::kGraphicsHeight;
  picture.aspect = kEgaPixelAspect;
  for (std::size_t i = 0; i < picture.palette.size(); ++i) {
    const auto& c = platform::terminal::kEgaPalette[i];
    picture.palette[i] = {c.r, c.g, c.b};
  }
  picture.pixels.assign(chart.begin(), chart.end());
  document.picture = std::move(picture);
  document.pages.emplace_back();
  for (DocumentLine line : ComparisonLines(data)) {
    for (DocumentSpan& span : line.spans) span.text = platform::Cp437ToUtf8(span.text);
    document.pages.back().push_back(std::move(line));
  }
  return document;
}

}  // namespace zor::statistics
