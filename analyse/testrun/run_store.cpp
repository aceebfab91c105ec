#include "analyse/testrun/run_store.h"

#include "analyse/persons/results_file.h"

namespace zor::testrun {

namespace {
std::int32_t position = persons::kNewRun;
bool refused = false;
}  // namespace

void BeginRunStore(std::int32_t at) {
  position = at;
  refused = false;
}

std::int32_t RunStorePosition() { return position; }

bool StoreRunRecord(const persons::ResultRecord& run) {
  if (refused) return false;
  const std::int32_t at = persons::StoreRun(position, run);
  if (at == persons::kRunRefused) {
    refused = true;
    return false;
  }
  position = at;
  return true;
}

bool RunStoreRefused() { return refused; }

void EndRunStore() {
  if (position != persons::kNewRun) persons::FoldResultsJournal();
}

}  // namespace zor::testrun
