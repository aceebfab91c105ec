// Runs and persons for the statistics' tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analyse/common/dates.h"
#include "analyse/persons/records.h"
#include "analyse/statistics/chart_data.h"
#include "analyse/statistics/run_list.h"
#include "platform/cp437.h"
#include "platform/graphics.h"

namespace zor::statistics::testing {

// A completed run of the test with Score/MaxScore on the letter's scale,
// finished on the given day.
inline persons::ResultRecord Completed(std::int32_t personId, int testNo, char letter, int score, int maxScore, int day = 5,
                                 int month = 3, int year = 1993) {
  persons::ResultRecord r;
  r.PersonId = personId;
  r.TestNo = static_cast<std::uint8_t>(testNo);
  r.Completed = true;
  r.EndTime = common::PackDateTime(year, month, day, 10, 0, 0);
  r.Score[persons::ScaleIndex(letter)] = static_cast<std::int16_t>(score);
  r.MaxScore[persons::ScaleIndex(letter)] = static_cast<std::int16_t>(maxScore);
  return r;
}

inline RunList ListOf(const std::vector<persons::ResultRecord>& runs) { return RunList(runs.begin(), runs.end()); }

inline persons::PersonRecord Person(std::string vorname, std::string name, bool male, std::int16_t id = 7) {
  persons::PersonRecord p;
  p.Vorname = std::move(vorname);
  p.Name = std::move(name);
  p.Male = male;
  p.PersonId = id;
  return p;
}

inline int Px(const platform::Framebuffer& fb, int x, int y) {
  return fb[static_cast<std::size_t>(y * platform::kGraphicsWidth + x)];
}

inline const platform::ViewCell& CellAt(const platform::TextView& v, int col, int row) {
  return v[static_cast<std::size_t>((row - 1) * platform::kViewColumns + col - 1)];
}

// The text view's characters of a row from a column, as UTF-8.
inline std::string ViewText(const platform::TextView& v, int col, int row, int count) {
  std::string out;
  for (int c = col; c < col + count && c <= platform::kViewColumns; ++c) platform::AppendUtf8(out, CellAt(v, c, row).ch);
  return out;
}

}  // namespace zor::statistics::testing
