/*
 * Turns result records into the plain values that the chart's screen and paper forms share, and
 * scales percentages to pixels.
 */
#include "analyse/statistics/chart_data.h"

#include <cmath>

#include "analyse/common/dates.h"
#include "analyse/testrun/questionnaire_files.h"

namespace zor::statistics {

long double RunPercent(const persons::ResultRecord& run, char letter) {
  // Keeps ScaleIndex within the arrays; any other letter counts as 0 %.
  if (letter < 'A' || letter > 'Z') return 0;
  const std::size_t i = persons::ScaleIndex(letter);
  if (run.MaxScore[i] <= 0) return 0;
  return 100.0L * run.Score[i] / run.MaxScore[i];
}

int BarHeight(long double percent) {
  // Scores are 16-bit, so |percent| stays below 3.3 million: no overflow.
  const long double h = std::nearbyintl(percent * 23.0L / 10.0L);
  return static_cast<int>(h);
}

ChartData MakeChartData(int testNo, char letter, std::string_view subAreaName, const persons::PersonRecord& person,
                        const RunList& runs) {
  ChartData data;
  if (const testrun::TestInfo* test = testrun::FindTest(testNo)) data.testName.assign(test->displayName);
  data.subArea.assign(subAreaName);
  data.personLine = (person.Male ? "Herr " : "Frau ") + person.Vorname + " " + person.Name;
  for (const persons::ResultRecord& run : runs) {
    if (static_cast<int>(data.runs.size()) == kMaxChartRuns) break;
    const std::string date = common::FormatDate(run.EndTime);  // DD.MM.YYYY
    ChartRun r;
    r.percent = RunPercent(run, letter);
    // "05.11.1997" yields "05", "11" and "97". The last substr throws if the text has fewer than 8
    // characters.
    r.day = date.substr(0, 2);
    r.month = date.substr(3, 2);
    r.year = date.substr(8, 2);
    data.runs.push_back(std::move(r));
  }
  return data;
}

}  // namespace zor::statistics
