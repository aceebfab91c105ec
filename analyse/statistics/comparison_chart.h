// The comparison chart of one test's sub-area over a person's runs, in
// graphics mode, with its two buttons and, on request, its printout.
#pragma once

#include <string_view>

#include "analyse/persons/records.h"
#include "analyse/statistics/run_list.h"

namespace zor::statistics {

// Shows the chart of runs (one test, newest first) until a button is chosen,
// then gives the text screen back as it was and prints when asked to.
void DrawComparisonChart(int testNo, char letter, std::string_view subAreaName, persons::PersonRecord person,
                         const RunList& runs);

// Switches to graphics mode; where that cannot be done the program ends
// with the graphics failure message and exit code 1.
void InitGraphics();

}  // namespace zor::statistics
