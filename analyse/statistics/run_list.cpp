#include "analyse/statistics/run_list.h"

#include "analyse/persons/data_lock.h"
#include "analyse/persons/record_stream.h"
#include "platform/cp437.h"

namespace zor::statistics {

using namespace zor::literals;

void FreeRunList(RunList& runs) { runs.clear(); }

bool CollectRuns(std::int16_t personId, RunList& runs, std::array<int, 6>& counts) {
  counts.fill(0);
  FreeRunList(runs);
  const persons::DataFilesLock lock(false, "Fehler beim Lesen der Datei \\RESULT.DAT"_cp);
  persons::RecordStream stream;
  if (!stream.Open(persons::kResultsFileName, persons::kResultRecordSize)) return false;
  // The stored identifier is the person's 16-bit one widened with its sign.
  const std::int32_t id = personId;
  auto tail = runs.before_begin();
  std::string_view bytes;
  // One pass; only the person's completed runs are decoded and kept.
  while (stream.Next(bytes)) {
    if (persons::ResultPersonIdOf(bytes) != id || !persons::ResultCompletedOf(bytes)) continue;
    const std::uint8_t t = persons::ResultTestNoOf(bytes);
    if (t < 1 || t > 5) continue;
    persons::ResultRecord r;
    if (!persons::ReadResultRecord(bytes, r)) continue;
    ++counts[t];
    tail = runs.insert_after(tail, std::move(r));
  }
  return !stream.Failed();
}

void KeepRunsOfTest(RunList& runs, int testNo) { runs.remove_if([&](const auto& r) { return r.TestNo != testNo; }); }

}  // namespace zor::statistics
