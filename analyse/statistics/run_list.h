// The completed runs of one person that the statistics compares, copies of
// RESULTS.DAT records in file order (newest first).
#pragma once

#include <array>
#include <cstdint>
#include <forward_list>

#include "analyse/persons/records.h"

namespace zor::statistics {

using RunList = std::forward_list<persons::ResultRecord>;

// Releases every run of the list.
void FreeRunList(RunList& runs);

// The person's completed runs of tests 1..5 from RESULTS.DAT into runs, and
// their number per test (element t for test t). False when the file is
// missing or cannot be read; runs and counts are filled as far as it was read.
bool CollectRuns(std::int16_t personId, RunList& runs, std::array<int, 6>& counts);

// Keeps only the runs of test t, in their order.
void KeepRunsOfTest(RunList& runs, int testNo);

}  // namespace zor::statistics
