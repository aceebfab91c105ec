// What the comparison chart shows, taken once from the runs: per run its
// percentage of the sub-area's maximum points and its completion date.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analyse/persons/records.h"
#include "analyse/statistics/run_list.h"

namespace zor::statistics {

// The first runs of the list (the newest) that screen and paper show.
inline constexpr int kMaxChartRuns = 22;

struct ChartRun {
  long double percent = 0;   // not clamped: may be negative or above 100
  std::string day, month, year;  // two digits each
};

struct ChartData {
  std::string testName;    // display name of the test, with its blank at each end
  std::string subArea;     // CP437
  std::string personLine;  // "Herr " or "Frau ", Vorname, " ", Name
  std::vector<ChartRun> runs;
};

// 100 × Score / MaxScore of the letter's scale; 0 when MaxScore is 0 or less.
long double RunPercent(const persons::ResultRecord& run, char letter);
// The bar's height in pixels: 23 per 10 %, to the nearest pixel, halves to even.
int BarHeight(long double percent);

ChartData MakeChartData(int testNo, char letter, std::string_view subAreaName, const persons::PersonRecord& person,
                        const RunList& runs);

}  // namespace zor::statistics
