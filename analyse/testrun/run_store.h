// Where the run of the current test command stands in RESULTS.DAT, and its
// store: a new run is inserted at the front with its first answer (or when it
// is interrupted before one), then rewritten in place like a resumed one,
// found again by its identity. The run is stored after every answer, so a
// closed terminal, a kill or a power cut loses nothing that was answered.
#pragma once

#include <cstdint>

#include "analyse/persons/records.h"

namespace zor::testrun {

// kNewRun (−1) for a run not stored yet, else where it was found.
void BeginRunStore(std::int32_t position);
std::int32_t RunStorePosition();
// False when the run was not stored: it was new, and another session had
// started a run of the same person meanwhile. Nothing is stored after that.
bool StoreRunRecord(const persons::ResultRecord& run);
bool RunStoreRefused();
// The end of the run's stores (interruption or completion): RESULTS.DAT
// alone holds the run from here on.
void EndRunStore();

}  // namespace zor::testrun
