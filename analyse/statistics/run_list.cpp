/*
 * Filters a person's completed runs out of the results file and counts them per test, so that a
 * caller can judge the counts first and then narrow the same list to one test.
 */
#include "analyse/statistics/run_list.h"

#include <vector>

#include "analyse/persons/results_file.h"

namespace zor::statistics {

void FreeRunList(RunList& runs) { runs.clear(); }

bool CollectRuns(std::int16_t personId, RunList& runs, std::array<int, 6>& counts) {
  counts.fill(0);
  FreeRunList(runs);
  std::vector<persons::ResultRecord> records;
  const bool ok = persons::ReadResults(records);
  // The stored identifier is the person's 16-bit one widened with its sign.
  const std::int32_t id = personId;
  // Appending at the tail keeps the file order; inserting at the front would reverse it.
  auto tail = runs.before_begin();
  for (const persons::ResultRecord& r : records) {
    // The test range also keeps the index into counts within 1..5.
    if (r.PersonId != id || !r.Completed || r.TestNo < 1 || r.TestNo > 5) continue;
    ++counts[r.TestNo];
    tail = runs.insert_after(tail, r);
  }
  return ok;
}

void KeepRunsOfTest(RunList& runs, int testNo) { runs.remove_if([&](const auto& r) { return r.TestNo != testNo; }); }

}  // namespace zor::statistics
