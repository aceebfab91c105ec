// The comparison on paper: the header, a bar row per 5 % from 100 % down to
// 0 % with a column of blocks per run, and the date rows; sent through the
// open print job with the current printer model's sequences.
#pragma once

#include "analyse/statistics/chart_data.h"

namespace zor::statistics {

// The bar rows always have 22 columns; the date rows one entry per run shown.
// Print results are not checked: after an abandoned job nothing is sent.
void PrintComparison(const ChartData& data);

}  // namespace zor::statistics
