/*
 * Keeps one record index for the current run: the first store of a new run inserts it and sets the
 * index, so later stores rewrite that record.
 */
#include "analyse/testrun/run_store.h"

#include "analyse/persons/results_file.h"

namespace zor::testrun {

namespace {
std::int32_t position = persons::kNewRun;
}  // namespace

void BeginRunStore(std::int32_t at) { position = at; }

std::int32_t RunStorePosition() { return position; }

void StoreRunRecord(const persons::ResultRecord& run) {
  if (position == persons::kNewRun) {
    persons::InsertNewRun(run);
    position = 0;  // the newest run stands first
  } else {
    persons::RewriteRun(position, run);
  }
}

}  // namespace zor::testrun
