// The operations on the data files: the identifier counter, the append to
// the person register, and RESULTS.DAT (search, insert, rewrite, counts and
// sequential reading).
//
// Every read-modify-write runs under the data lock (data_lock.h), so that
// sessions sharing the folder lose nothing of each other's. Whole-file
// rewrites go through the platform's crash-safe replace; the store of a
// running test's answers goes through its journal (results_journal.h). A
// failed write ends the program through FatalFileError; files that cannot be
// read count as empty, without a message. Every pass reads the file once,
// record by record.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "analyse/persons/records.h"

namespace zor::persons {

// --- IDNUMBER.CNT and PROBAND.DAT -------------------------------------------

// The identifier the next new person gets; the counter file then holds the
// one after it. A missing or short counter file restarts at 1. Never fails.
std::int32_t NextPersonId();

// Gives the person a fresh identifier (the counter is advanced first, so a
// failed append still uses it up) and appends the record to PROBAND.DAT.
// Where the counter gives an identifier that a registered person already
// has, the person gets the first free one after the highest instead. A
// partial record left at the end of the file is cut off first.
void AppendPerson(PersonRecord& person);

// Every whole record of PROBAND.DAT in file order; false when the file cannot
// be read. A partial record at the end is left out.
bool ReadPersons(std::vector<PersonRecord>& persons);

// The record at index (from 0) of PROBAND.DAT; false when there is none.
bool ReadPersonAt(std::int32_t index, PersonRecord& person);

// --- RESULTS.DAT --------------------------------------------------------------

// Where a run was last seen in RESULTS.DAT (record index from 0): only a
// hint, as other sessions insert runs at the front. A run is always found
// again by its identity (person, test, start time). −1 for a run not stored
// yet.
inline constexpr std::int32_t kNewRun = -1;
// StoreRun of a new run refused: the person has an open run already.
inline constexpr std::int32_t kRunRefused = -2;

// The first run from the front with this person and Completed 0; its
// position, or kNewRun when there is none (or the file cannot be read).
std::int32_t FindOpenRun(std::int32_t personId, ResultRecord& run);

// Puts a new run at the front of RESULTS.DAT; the older runs follow in their
// order. Creates the file when there is none. False, with nothing written,
// when the person has an open run already (started by another session).
bool InsertNewRun(const ResultRecord& run);

// Writes the run over its stored record, found by its identity (the hint
// first): through the journal, a bounded number of bytes whatever the size
// of the file. A run no longer in the file is put at the front again.
// Returns the position it was written at.
std::int32_t RewriteRun(std::int32_t hint, const ResultRecord& run);

// InsertNewRun for kNewRun (0, or kRunRefused), RewriteRun otherwise.
std::int32_t StoreRun(std::int32_t position, const ResultRecord& run);

// Folds the journal of the run written last into RESULTS.DAT (at every
// interruption and completion of a test): afterwards the file alone holds
// everything.
void FoldResultsJournal();

// Replays the journals that killed sessions left behind (at start-up).
void ReplayResultsJournals();

// The person's completed runs per test: element t (1..5) counts the records
// with TestNo t; element 0 is unused. An unreadable file counts as empty.
std::array<int, 6> CountCompletedRuns(std::int32_t personId);

// Every whole record of RESULTS.DAT in file order (newest run first); false
// when the file cannot be read. A partial record at the end is left out.
bool ReadResults(std::vector<ResultRecord>& runs);

}  // namespace zor::persons
