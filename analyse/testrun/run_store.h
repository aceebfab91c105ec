// Where the run of the current test command stands in RESULTS.DAT, and its
// store: a new run is inserted at the front with its first answer (or when it
// is interrupted before one), then rewritten in place like a resumed one. The
// run is stored after every answer, so a closed terminal, a kill or a power
// cut loses nothing that was answered.
#pragma once

#include <cstdint>

#include "analyse/persons/records.h"

namespace zor::testrun {

// kNewRun (−1) for a run not stored yet, else its record index.
void BeginRunStore(std::int32_t position);
std::int32_t RunStorePosition();
void StoreRunRecord(const persons::ResultRecord& run);

}  // namespace zor::testrun
