// The journal of a running test. Storing an answer writes the run's whole
// record into the journal (fsync), then over the run's record in RESULTS.DAT
// in place (no fsync): a bounded number of bytes per answer, whatever the
// size of the file. The journal has two slots written in turn, each with a
// sequence number and a checksum, so that a slot torn by a power cut leaves
// the other, older one. At every interruption and completion of the run the
// journal is folded (RESULTS.DAT synced, the journal removed); a journal left
// by a killed session is replayed by the next start, which finds the run by
// its identity (person, test, start time) and writes the journal's record over
// it. Outside a running test RESULTS.DAT alone is complete.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analyse/persons/records.h"

namespace zor::persons {

inline constexpr std::string_view kJournalKind = "journal";
inline constexpr std::size_t kJournalSlotSize = 512;

// One slot's bytes for the record with that sequence number.
std::string EncodeJournalSlot(std::uint64_t sequence, const ResultRecord& run);
// The newest whole slot of a journal's bytes; none when no slot is whole.
std::optional<ResultRecord> NewestJournalRecord(std::string_view journal);

// Whether two records are the same run: person, test and start time.
bool SameRun(const ResultRecord& a, const ResultRecord& b);

}  // namespace zor::persons
