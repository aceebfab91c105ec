// The comparison on paper: the header, a bar row per 5 % from 100 % down to
// 0 % with a column of blocks per run, and the date rows; sent through the
// open print job with the current printer model's sequences, or handed to
// the job as a document with the chart's picture above the text.
#pragma once

#include <vector>

#include "analyse/printer/print_document.h"
#include "analyse/statistics/chart_data.h"
#include "platform/graphics.h"

namespace zor::statistics {

// The lines of the printout in CP437, bold and double width as spans.
std::vector<printer::DocumentLine> ComparisonLines(const ChartData& data);

// The bar rows always have 22 columns; the date rows one entry per run shown.
// Print results are not checked: after an abandoned job nothing is sent.
void PrintComparison(const ChartData& data);

// The printout as a document: the chart screen (640×350, EGA pixels 1.37
// times as tall as wide) above the lines, in UTF-8.
printer::PrintDocument ComparisonDocument(const ChartData& data, const platform::Framebuffer& chart);

}  // namespace zor::statistics
