// The data files of the person register and of the test runs: PROBAND.DAT,
// IDNUMBER.CNT and RESULTS.DAT as a damaged disk, an old version or another
// program may leave them. The records are read, written back and read again,
// and the file operations of a test session run on them.
//
// Input: Part() PROBAND.DAT, Part() IDNUMBER.CNT, Part() RESULTS.DAT, then a
// byte that chooses the person whose runs are looked up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "analyse/persons/records.h"
#include "analyse/persons/results_file.h"
#include "fuzz/fuzz_support.h"

using namespace zor::persons;

namespace {

// Any bytes of a whole record read back, written and read again give the same record.
void RecordsRoundTrip(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size(); at += kPersonRecordSize) {
    PersonRecord p;
    const std::string_view one = bytes.substr(at, kPersonRecordSize);
    if (!ReadPersonRecord(one, p)) {
      if (one.size() >= kPersonRecordSize) std::abort();
      continue;
    }
    if (p.Name.size() > kNameCapacity || p.Vorname.size() > kNameCapacity) std::abort();
    const std::string written = WritePersonRecord(p);
    PersonRecord again;
    if (written.size() != kPersonRecordSize || !ReadPersonRecord(written, again) || !(again == p)) std::abort();
  }
  for (std::size_t at = 0; at < bytes.size(); at += kResultRecordSize) {
    ResultRecord r;
    const std::string_view one = bytes.substr(at, kResultRecordSize);
    if (!ReadResultRecord(one, r)) {
      if (one.size() >= kResultRecordSize) std::abort();
      continue;
    }
    if (r.Answers.size() != kAnswersLength || r.Password.size() > kPasswordCapacity) std::abort();
    const std::string written = WriteResultRecord(r);
    ResultRecord again;
    if (written.size() != kResultRecordSize || !ReadResultRecord(written, again) || !(again == r)) std::abort();
  }
  std::int32_t next = 0;
  if (ReadIdCounter(bytes, next) && WriteIdCounter(next) != bytes.substr(0, kIdCounterSize)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zor::fuzz::EnterPrivateDirectory();
  zor::fuzz::Input in(data, size);
  const std::string_view persons = in.Part();
  const std::string_view counter = in.Part();
  const std::string_view results = in.Part();
  const std::uint8_t chooser = in.Byte();

  RecordsRoundTrip(persons);
  RecordsRoundTrip(counter);
  RecordsRoundTrip(results);

  zor::fuzz::WriteFile("PROBAND.DAT", persons);
  zor::fuzz::WriteFile("IDNUMBER.CNT", counter);
  zor::fuzz::WriteFile("RESULTS.DAT", results);

  zor::platform::headless::HeadlessBackend session;
  zor::fuzz::QuietSession(session);
  session.Run([&] {
    std::vector<PersonRecord> all;
    if (!ReadPersons(all)) std::abort();
    if (all.size() != persons.size() / kPersonRecordSize) std::abort();
    PersonRecord someone;
    const std::int32_t index = all.empty() ? 0 : static_cast<std::int32_t>(chooser % (all.size() + 1));
    const bool found = ReadPersonAt(index, someone);
    if (found != (static_cast<std::size_t>(index) < all.size())) std::abort();
    if (found && !(someone == all[static_cast<std::size_t>(index)])) std::abort();
    ReadPersonAt(-1 - chooser, someone);

    std::vector<ResultRecord> runs;
    if (!ReadResults(runs)) std::abort();
    if (runs.size() != results.size() / kResultRecordSize) std::abort();
    const std::int32_t personId = runs.empty() ? chooser : runs[chooser % runs.size()].PersonId;
    ResultRecord open;
    const std::int32_t position = FindOpenRun(personId, open);
    if (position != kNewRun && (position < 0 || static_cast<std::size_t>(position) >= runs.size())) std::abort();
    CountCompletedRuns(personId);

    // A session: a new person, the open run stored again, a new run in front.
    PersonRecord fresh;
    fresh.Name = "Fuzz";
    fresh.Vorname = "Probe";
    AppendPerson(fresh);
    std::vector<PersonRecord> after;
    if (!ReadPersons(after) || after.size() != all.size() + 1 || !(after.back() == fresh)) std::abort();
    if (position != kNewRun) StoreRun(position, open);
    FoldResultsJournal();
    std::vector<ResultRecord> before;
    if (!ReadResults(before)) std::abort();
    // A new run goes in only while its person has no open run.
    bool hasOpen = false;
    for (const ResultRecord& r : before) hasOpen = hasOpen || (r.PersonId == fresh.PersonId && !r.Completed);
    ResultRecord run = FreshResult();
    run.PersonId = fresh.PersonId;
    const std::int32_t at = StoreRun(kNewRun, run);
    std::vector<ResultRecord> stored;
    if (!ReadResults(stored)) std::abort();
    if (hasOpen) {
      if (at != kRunRefused || !(stored == before)) std::abort();
    } else if (at != 0 || stored.size() != runs.size() + 1 || !(stored.front() == run)) {
      std::abort();
    }
    return 0;
  });
  return 0;
}
