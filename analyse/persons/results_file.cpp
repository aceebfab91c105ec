#include "analyse/persons/results_file.h"

#include <cerrno>
#include <set>
#include <string>
#include <string_view>

#include "analyse/common/fatal.h"
#include "platform/cp437.h"
#include "platform/files.h"

namespace zor::persons {

using namespace zor::literals;

namespace {

// kNotOpened: there, but it cannot be opened as a file (no permission, a
// directory); kReadError: opened, but reading it failed.
enum class Load { kRead, kMissing, kNotOpened, kReadError };

// The whole file; a file that is not there is told apart from one that
// cannot be read.
Load LoadFile(std::string_view name, std::string& bytes) {
  bytes.clear();
  const platform::FileResult r = platform::ReadWholeFile(name, bytes);
  if (r.ok()) return Load::kRead;
  bytes.clear();
  if (r.error == ENOENT) return Load::kMissing;
  return r.error == EIO ? Load::kReadError : Load::kNotOpened;
}

bool Replace(std::string_view name, std::string_view bytes) { return platform::ReplaceFile(name, bytes).ok(); }
// The counter is one record: where no temporary file can be made, it is
// written over in place rather than not at all.
void StoreIdCounter(std::int32_t next) {
  (void)platform::ReplaceFile(kIdCounterFileName, WriteIdCounter(next),
                              platform::ReplaceMode::kInPlaceWhenNoTemporary);
}
bool Append(std::string_view name, std::string_view bytes) { return platform::AppendToFile(name, bytes).ok(); }

// Bytes of the whole records of a file; a partial record at the end is not one.
std::size_t WholeRecordBytes(std::size_t size, std::size_t recordSize) { return size - size % recordSize; }

// Every whole record of the bytes, in file order.
template <typename Record>
std::vector<Record> WholeRecords(std::string_view all, std::size_t size, bool (*read)(std::string_view, Record&)) {
  std::vector<Record> records;
  records.reserve(all.size() / size);
  for (std::size_t at = 0; at + size <= all.size(); at += size) {
    Record r;
    read(all.substr(at, size), r);
    records.push_back(std::move(r));
  }
  return records;
}

// Every whole record of the file; false when it cannot be read.
template <typename Record>
bool ReadRecordFile(std::string_view name, std::size_t size, bool (*read)(std::string_view, Record&),
                    std::vector<Record>& records) {
  std::string bytes;
  const bool ok = LoadFile(name, bytes) == Load::kRead;
  records = WholeRecords(bytes, size, read);
  return ok;
}

// The counter repeats an identifier when it could not be stored, or was lost
// or damaged: the new person would then be taken for the earlier one and be
// given that person's runs. An identifier already in the register is
// replaced by the first free one after the highest there.
std::int32_t UnusedIdentifier(std::int32_t counted, std::string_view registerBytes) {
  std::set<std::int16_t> used;
  for (const PersonRecord& p : WholeRecords(registerBytes, kPersonRecordSize, ReadPersonRecord)) used.insert(p.PersonId);
  if (!used.contains(static_cast<std::int16_t>(counted))) return counted;
  std::int32_t id = *used.rbegin();
  for (std::size_t tried = 0; tried <= used.size(); ++tried) {
    ++id;
    if (!used.contains(static_cast<std::int16_t>(id))) return id;
  }
  return counted;  // every 16-bit identifier is taken
}

std::string_view ResultsWriteError() { return "Fehler beim Schreiben der Datei \\RESULT.DAT"_cp; }
std::string_view ResultsReadError() { return "Fehler beim Lesen der Datei \\RESULT.DAT"_cp; }
std::string_view ResultsCreateError() { return "Kann Datei \\RESULT.DAT nicht erzeugen."_cp; }
std::string_view PersonsWriteError() { return "Fehler beim Schreiben in Datei PROBAND.DAT"_cp; }
std::string_view PersonsCreateError() { return "Datei PROBAND.DAT kann nicht erzeugt werden."_cp; }

}  // namespace

// --- IDNUMBER.CNT and PROBAND.DAT -------------------------------------------

std::int32_t NextPersonId() {
  std::string bytes;
  std::int32_t next = 1;
  if (LoadFile(kIdCounterFileName, bytes) != Load::kRead || !ReadIdCounter(bytes, next)) next = 1;
  // The counter is only a hint for the next number: a failed store is not
  // reported, as the person can be registered all the same.
  const auto after = static_cast<std::int32_t>(static_cast<std::uint32_t>(next) + 1u);
  StoreIdCounter(after);
  return next;
}

void AppendPerson(PersonRecord& person) {
  std::int32_t id = NextPersonId();

  std::string bytes;
  const Load load = LoadFile(kPersonFileName, bytes);
  // A register that is there but cannot be opened is never created anew
  // over the old one.
  if (load == Load::kNotOpened) common::FatalFileError(PersonsCreateError());
  if (load == Load::kReadError) common::FatalFileError(PersonsWriteError());
  if (const std::int32_t unused = UnusedIdentifier(id, bytes); unused != id) {
    id = unused;
    StoreIdCounter(id + 1);  // a hint again: not reported
  }
  // The register keeps 16-bit identifiers.
  person.PersonId = static_cast<std::int16_t>(id);
  const std::string record = WritePersonRecord(person);

  if (load == Load::kMissing) {
    if (!Replace(kPersonFileName, record)) common::FatalFileError(PersonsCreateError());
    return;
  }
  const std::size_t whole = WholeRecordBytes(bytes.size(), kPersonRecordSize);
  if (whole != bytes.size()) {
    // A record cut short by an earlier crash would shift every later one:
    // the file is rewritten without it.
    bytes.resize(whole);
    bytes += record;
    if (!Replace(kPersonFileName, bytes)) common::FatalFileError(PersonsWriteError());
    return;
  }
  if (!Append(kPersonFileName, record)) common::FatalFileError(PersonsWriteError());
}

bool ReadPersons(std::vector<PersonRecord>& persons) {
  return ReadRecordFile(kPersonFileName, kPersonRecordSize, ReadPersonRecord, persons);
}

bool ReadPersonAt(std::int32_t index, PersonRecord& person) {
  if (index < 0) return false;
  std::string bytes;
  if (LoadFile(kPersonFileName, bytes) != Load::kRead) return false;
  const std::size_t at = static_cast<std::size_t>(index) * kPersonRecordSize;
  if (at + kPersonRecordSize > bytes.size()) return false;
  return ReadPersonRecord(std::string_view(bytes).substr(at, kPersonRecordSize), person);
}

// --- RESULTS.DAT --------------------------------------------------------------

std::int32_t FindOpenRun(std::int32_t personId, ResultRecord& run) {
  std::vector<ResultRecord> runs;
  ReadResults(runs);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].PersonId == personId && !runs[i].Completed) {
      run = std::move(runs[i]);
      return static_cast<std::int32_t>(i);
    }
  }
  return kNewRun;
}

void InsertNewRun(const ResultRecord& run) {
  std::string old;
  const Load load = LoadFile(kResultsFileName, old);
  // A file that is there but cannot be opened is never created anew over
  // the runs it holds.
  if (load == Load::kNotOpened) common::FatalFileError(ResultsCreateError());
  if (load == Load::kReadError) common::FatalFileError(ResultsReadError());
  // The older runs follow byte for byte; a partial record at the end was
  // never a run and is left behind.
  std::string bytes = WriteResultRecord(run);
  bytes.append(old, 0, WholeRecordBytes(old.size(), kResultRecordSize));
  if (!Replace(kResultsFileName, bytes)) {
    common::FatalFileError(load == Load::kMissing ? ResultsCreateError() : ResultsWriteError());
  }
}

void RewriteRun(std::int32_t position, const ResultRecord& run) {
  std::string bytes;
  const Load load = LoadFile(kResultsFileName, bytes);
  if (load == Load::kNotOpened || load == Load::kReadError) common::FatalFileError(ResultsWriteError());
  if (position < 0) common::FatalFileError(ResultsWriteError());
  const std::size_t at = static_cast<std::size_t>(position) * kResultRecordSize;
  // The run may stand at the end of the whole records, not beyond them.
  if (at > WholeRecordBytes(bytes.size(), kResultRecordSize)) common::FatalFileError(ResultsWriteError());
  const std::string record = WriteResultRecord(run);
  if (at + kResultRecordSize > bytes.size()) bytes.resize(at + kResultRecordSize);
  bytes.replace(at, kResultRecordSize, record);
  if (!Replace(kResultsFileName, bytes)) {
    common::FatalFileError(load == Load::kMissing ? ResultsCreateError() : ResultsWriteError());
  }
}

void StoreRun(std::int32_t position, const ResultRecord& run) {
  if (position == kNewRun) {
    InsertNewRun(run);
  } else {
    RewriteRun(position, run);
  }
}

std::array<int, 6> CountCompletedRuns(std::int32_t personId) {
  std::array<int, 6> counts{};
  std::vector<ResultRecord> runs;
  ReadResults(runs);
  for (const ResultRecord& r : runs) {
    if (r.PersonId == personId && r.Completed && r.TestNo >= 1 && r.TestNo <= 5) ++counts[r.TestNo];
  }
  return counts;
}

bool ReadResults(std::vector<ResultRecord>& runs) {
  return ReadRecordFile(kResultsFileName, kResultRecordSize, ReadResultRecord, runs);
}

}  // namespace zor::persons
