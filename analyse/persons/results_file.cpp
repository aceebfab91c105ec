#include "analyse/persons/results_file.h"

#include <sys/stat.h>

#include <bitset>
#include <cerrno>
#include <string>
#include <string_view>

#include "analyse/common/fatal.h"
#include "analyse/persons/data_lock.h"
#include "analyse/persons/record_stream.h"
#include "analyse/persons/results_journal.h"
#include "platform/cp437.h"
#include "platform/files.h"

namespace zor::persons {

using namespace zor::literals;

namespace {

std::string_view ResultsWriteError() { return "Fehler beim Schreiben der Datei \\RESULT.DAT"_cp; }
std::string_view ResultsReadError() { return "Fehler beim Lesen der Datei \\RESULT.DAT"_cp; }
std::string_view ResultsCreateError() { return "Kann Datei \\RESULT.DAT nicht erzeugen."_cp; }
std::string_view PersonsWriteError() { return "Fehler beim Schreiben in Datei PROBAND.DAT"_cp; }
std::string_view PersonsCreateError() { return "Datei PROBAND.DAT kann nicht erzeugt werden."_cp; }

// The counter is one record: where no temporary file can be made, it is
// written over in place rather than not at all.
void StoreIdCounter(std::int32_t next) {
  (void)platform::ReplaceFile(kIdCounterFileName, WriteIdCounter(next),
                              platform::ReplaceMode::kInPlaceWhenNoTemporary);
}

// kNotOpened: there, but it cannot be opened as a file (no permission, a
// directory).
enum class Opened { kOpen, kMissing, kNotOpened };

Opened OpenRecords(RecordStream& stream, std::string_view name, std::size_t size) {
  if (stream.Open(name, size)) return Opened::kOpen;
  return stream.OpenError() == ENOENT ? Opened::kMissing : Opened::kNotOpened;
}

// The identifiers of the register, in one pass; false at a read error.
bool UsedIdentifiers(RecordStream& stream, std::bitset<65536>& used) {
  std::string_view bytes;
  PersonRecord p;
  while (stream.Next(bytes)) {
    if (ReadPersonRecord(bytes, p)) used.set(static_cast<std::uint16_t>(p.PersonId));
  }
  return !stream.Failed();
}

// The counter repeats an identifier when it could not be stored, or was lost
// or damaged: the new person would then be taken for the earlier one and be
// given that person's runs. An identifier already in the register is
// replaced by the first free one after the highest there.
std::int32_t UnusedIdentifier(std::int32_t counted, const std::bitset<65536>& used, std::int16_t highest) {
  if (!used.test(static_cast<std::uint16_t>(counted))) return counted;
  std::int32_t id = highest;
  for (std::size_t tried = 0; tried <= used.count(); ++tried) {
    ++id;
    if (!used.test(static_cast<std::uint16_t>(id))) return id;
  }
  return counted;  // every 16-bit identifier is taken
}

std::int16_t HighestIdentifier(RecordStream& stream) {
  std::int16_t highest = 0;
  bool any = false;
  std::string_view bytes;
  PersonRecord p;
  while (stream.Next(bytes)) {
    if (!ReadPersonRecord(bytes, p)) continue;
    if (!any || p.PersonId > highest) highest = p.PersonId;
    any = true;
  }
  return highest;
}

// --- the running test's store ------------------------------------------------------

struct Store {
  platform::OutputFile results;  // RESULTS.DAT, opened for updates in place
  platform::WorkFile journal;
  ResultRecord journalRun;       // whose run the journal holds
  std::uint64_t sequence = 0;
  struct stat folder {};         // where both were opened
};
Store store;

// A change of the current folder (tests do it) leaves what was open there.
void FollowFolder() {
  struct stat here {};
  (void)::stat(".", &here);
  if (here.st_dev == store.folder.st_dev && here.st_ino == store.folder.st_ino) return;
  store.journal.Close();
  store.results.Close();
  store.folder = here;
}

bool OpenResultsForUpdate() {
  FollowFolder();
  if (store.results.IsOpen() && store.results.StillNamed()) return true;
  return store.results.Open(kResultsFileName, platform::OutputMode::kUpdate).ok();
}

// Where the run stands in the open RESULTS.DAT: at the hint if it is still
// there, else the first record of the same run (open ones first); −1 when
// it is not in the file.
std::int64_t LocateRun(const ResultRecord& run, std::int32_t hint) {
  std::string bytes;
  ResultRecord r;
  if (hint >= 0 && store.results.ReadAt(static_cast<std::uint64_t>(hint) * kResultRecordSize, kResultRecordSize, bytes).ok() &&
      bytes.size() == kResultRecordSize && ReadResultRecord(bytes, r) && SameRun(r, run)) {
    return hint;
  }
  std::int64_t completedMatch = -1;
  const std::uint64_t count = store.results.Size() / kResultRecordSize;
  constexpr std::uint64_t kChunk = 128;
  for (std::uint64_t first = 0; first < count; first += kChunk) {
    const std::uint64_t n = std::min(kChunk, count - first);
    if (!store.results.ReadAt(first * kResultRecordSize, n * kResultRecordSize, bytes).ok()) return completedMatch;
    for (std::uint64_t i = 0; i < n && (i + 1) * kResultRecordSize <= bytes.size(); ++i) {
      if (!ReadResultRecord(std::string_view(bytes).substr(i * kResultRecordSize, kResultRecordSize), r)) continue;
      if (!SameRun(r, run)) continue;
      if (!r.Completed) return static_cast<std::int64_t>(first + i);
      if (completedMatch < 0) completedMatch = static_cast<std::int64_t>(first + i);
    }
  }
  return completedMatch;
}

// Folds the journal: RESULTS.DAT synced, then the journal no longer needed.
void FoldJournal() {
  FollowFolder();
  if (!store.journal.IsOpen()) return;
  if (store.results.IsOpen() && !store.results.Sync().ok()) common::FatalFileError(ResultsWriteError());
  (void)store.journal.Remove();
}

// The whole-file insert at the front, streamed: the new record, then every
// whole record of the old file in its order. With refuseOpen, nothing is
// written when the person already has an open run (another session started
// one meanwhile). False only for that refusal.
bool InsertAtFront(const ResultRecord& run, bool refuseOpen) {
  RecordStream old;
  const Opened opened = OpenRecords(old, kResultsFileName, kResultRecordSize);
  // A file that is there but cannot be opened is never created anew over
  // the runs it holds.
  if (opened == Opened::kNotOpened) common::FatalFileError(ResultsCreateError());
  std::uint64_t whole = 0;  // bytes of the whole records
  if (opened == Opened::kOpen) {
    std::string_view bytes;
    while (old.Next(bytes)) {
      if (refuseOpen && ResultPersonIdOf(bytes) == run.PersonId && !ResultCompletedOf(bytes)) return false;
      whole += kResultRecordSize;
    }
    if (old.Failed()) common::FatalFileError(ResultsReadError());
  }
  // The older runs follow byte for byte, copied by the kernel; a partial
  // record at the end was never a run and is left behind.
  platform::Replacement out;
  const std::string_view writeError = opened == Opened::kMissing ? ResultsCreateError() : ResultsWriteError();
  if (!out.Begin(kResultsFileName).ok()) common::FatalFileError(writeError);
  if (!out.Write(WriteResultRecord(run)).ok()) common::FatalFileError(writeError);
  if (whole > 0 && !out.CopyFrom(old.File(), 0, whole).ok()) common::FatalFileError(writeError);
  if (!out.Commit().ok()) common::FatalFileError(writeError);
  return true;
}

// Writes the run over its record: into the journal first (synced), then in
// place. A run that is no longer in the file is put at the front again.
std::int32_t WriteRun(std::int32_t hint, const ResultRecord& run) {
  if (!OpenResultsForUpdate()) {
    if (store.results.IsOpen() || platform::FileExists(kResultsFileName)) {
      common::FatalFileError(ResultsWriteError());
    }
    InsertAtFront(run, false);
    return 0;
  }
  const std::int64_t at = LocateRun(run, hint);
  if (at < 0) {
    InsertAtFront(run, false);
    return 0;
  }
  if (store.journal.IsOpen() && !SameRun(store.journalRun, run)) FoldJournal();
  if (!store.journal.IsOpen()) {
    if (!store.journal.Create(kResultsFileName, kJournalKind).ok()) common::FatalFileError(ResultsWriteError());
    store.journalRun = run;
    store.sequence = 0;
  }
  ++store.sequence;
  const std::uint64_t slot = (store.sequence % 2) * kJournalSlotSize;
  if (!store.journal.WriteAt(slot, EncodeJournalSlot(store.sequence, run)).ok() || !store.journal.Sync().ok()) {
    // RESULTS.DAT still holds the last store whole; a journal that never
    // held a whole slot is of no use to anyone.
    if (store.sequence == 1) (void)store.journal.Remove();
    common::FatalFileError(ResultsWriteError());
  }
  if (!store.results.WriteAt(static_cast<std::uint64_t>(at) * kResultRecordSize, WriteResultRecord(run)).ok()) {
    common::FatalFileError(ResultsWriteError());
  }
  return static_cast<std::int32_t>(at);
}

}  // namespace

// --- IDNUMBER.CNT and PROBAND.DAT -------------------------------------------

std::int32_t NextPersonId() {
  const DataFilesLock lock(true, PersonsWriteError());
  platform::ReadOnlyFile file;
  std::string bytes;
  std::int32_t next = 1;
  if (!file.Open(kIdCounterFileName).ok() || !file.ReadAt(0, kIdCounterSize, bytes).ok() || !ReadIdCounter(bytes, next)) {
    next = 1;
  }
  file.Close();
  // The counter is only a hint for the next number: a failed store is not
  // reported, as the person can be registered all the same.
  const auto after = static_cast<std::int32_t>(static_cast<std::uint32_t>(next) + 1u);
  StoreIdCounter(after);
  return next;
}

void AppendPerson(PersonRecord& person) {
  // The number is taken and the person appended under one lock, so that two
  // registrations at the same moment get two numbers and both stay.
  const DataFilesLock lock(true, PersonsWriteError());
  std::int32_t id = NextPersonId();

  RecordStream reg;
  const Opened opened = OpenRecords(reg, kPersonFileName, kPersonRecordSize);
  // A register that is there but cannot be opened is never created anew
  // over the old one.
  if (opened == Opened::kNotOpened) common::FatalFileError(PersonsCreateError());
  if (opened == Opened::kOpen) {
    std::bitset<65536> used;
    if (!UsedIdentifiers(reg, used)) common::FatalFileError(PersonsWriteError());
    if (used.test(static_cast<std::uint16_t>(id))) {
      RecordStream again;
      (void)again.Open(kPersonFileName, kPersonRecordSize);
      id = UnusedIdentifier(id, used, HighestIdentifier(again));
      StoreIdCounter(id + 1);  // a hint again: not reported
    }
  }
  // The register keeps 16-bit identifiers.
  person.PersonId = static_cast<std::int16_t>(id);
  const std::string record = WritePersonRecord(person);

  if (opened == Opened::kMissing) {
    if (!platform::ReplaceFile(kPersonFileName, record).ok()) common::FatalFileError(PersonsCreateError());
    return;
  }
  if (reg.HasPartialRecord()) {
    // A record cut short by an earlier crash would shift every later one:
    // the file is rewritten without it.
    RecordStream whole;
    platform::Replacement out;
    if (!whole.Open(kPersonFileName, kPersonRecordSize) || !out.Begin(kPersonFileName).ok()) {
      common::FatalFileError(PersonsWriteError());
    }
    std::string_view bytes;
    while (whole.Next(bytes)) {
      if (!out.Write(bytes).ok()) common::FatalFileError(PersonsWriteError());
    }
    if (whole.Failed() || !out.Write(record).ok() || !out.Commit().ok()) common::FatalFileError(PersonsWriteError());
    return;
  }
  if (!platform::AppendToFile(kPersonFileName, record).ok()) common::FatalFileError(PersonsWriteError());
}

bool ReadPersons(std::vector<PersonRecord>& persons) {
  persons.clear();
  const DataFilesLock lock(false, "Fehler beim Lesen der Datei PROBAND.DAT"_cp);
  RecordStream stream;
  if (!stream.Open(kPersonFileName, kPersonRecordSize)) return false;
  std::string_view bytes;
  PersonRecord p;
  while (stream.Next(bytes)) {
    if (ReadPersonRecord(bytes, p)) persons.push_back(p);
  }
  return !stream.Failed();
}

bool ReadPersonAt(std::int32_t index, PersonRecord& person) {
  if (index < 0) return false;
  RecordStream stream;
  std::string bytes;
  return stream.Open(kPersonFileName, kPersonRecordSize) && stream.ReadAt(static_cast<std::uint32_t>(index), bytes) &&
         ReadPersonRecord(bytes, person);
}

// --- RESULTS.DAT --------------------------------------------------------------

std::int32_t FindOpenRun(std::int32_t personId, ResultRecord& run) {
  const DataFilesLock lock(false, ResultsReadError());
  RecordStream stream;
  if (!stream.Open(kResultsFileName, kResultRecordSize)) return kNewRun;
  std::string_view bytes;
  while (stream.Next(bytes)) {
    // Only a match is decoded.
    if (ResultPersonIdOf(bytes) != personId || ResultCompletedOf(bytes)) continue;
    if (!ReadResultRecord(bytes, run)) continue;
    return static_cast<std::int32_t>(stream.Index());
  }
  return kNewRun;
}

bool InsertNewRun(const ResultRecord& run) {
  const DataFilesLock lock(true, ResultsWriteError());
  return InsertAtFront(run, true);
}

std::int32_t RewriteRun(std::int32_t hint, const ResultRecord& run) {
  const DataFilesLock lock(true, ResultsWriteError());
  return WriteRun(hint, run);
}

std::int32_t StoreRun(std::int32_t position, const ResultRecord& run) {
  if (position == kNewRun) return InsertNewRun(run) ? 0 : kRunRefused;
  return RewriteRun(position, run);
}

void FoldResultsJournal() {
  const DataFilesLock lock(true, ResultsWriteError());
  FoldJournal();
  store.results.Close();
}

void ReplayResultsJournals() {
  const DataFilesLock lock(true, ResultsWriteError());
  for (const platform::LeftoverWorkFile& left : platform::FindLeftoverWorkFiles(kResultsFileName, kJournalKind)) {
    const std::optional<ResultRecord> run = NewestJournalRecord(left.bytes);
    if (!run) {
      (void)platform::RemoveLeftoverWorkFile(left.name);  // nothing whole was ever written
      continue;
    }
    // Replayed like a store, then synced; a journal that cannot be applied
    // now (a folder become read-only) stays for a later start.
    store.results.Close();
    bool applied = false;
    if (OpenResultsForUpdate()) {
      const std::int64_t at = LocateRun(*run, -1);
      if (at >= 0) {
        applied = store.results.WriteAt(static_cast<std::uint64_t>(at) * kResultRecordSize, WriteResultRecord(*run)).ok() &&
                  store.results.Sync().ok();
      } else {
        applied = InsertAtFront(*run, false);
      }
    } else if (!platform::FileExists(kResultsFileName)) {
      applied = InsertAtFront(*run, false);
    }
    store.results.Close();
    if (applied) (void)platform::RemoveLeftoverWorkFile(left.name);
  }
}

std::array<int, 6> CountCompletedRuns(std::int32_t personId) {
  std::array<int, 6> counts{};
  const DataFilesLock lock(false, ResultsReadError());
  RecordStream stream;
  if (!stream.Open(kResultsFileName, kResultRecordSize)) return counts;
  std::string_view bytes;
  while (stream.Next(bytes)) {
    if (ResultPersonIdOf(bytes) != personId || !ResultCompletedOf(bytes)) continue;
    const std::uint8_t t = ResultTestNoOf(bytes);
    if (t >= 1 && t <= 5) ++counts[t];
  }
  return counts;
}

bool ReadResults(std::vector<ResultRecord>& runs) {
  runs.clear();
  const DataFilesLock lock(false, ResultsReadError());
  RecordStream stream;
  if (!stream.Open(kResultsFileName, kResultRecordSize)) return false;
  std::string_view bytes;
  ResultRecord r;
  while (stream.Next(bytes)) {
    if (ReadResultRecord(bytes, r)) runs.push_back(r);
  }
  return !stream.Failed();
}

}  // namespace zor::persons
