// The operations on the data files: the identifier counter, the append to
// the person register, and RESULTS.DAT (search, insert, rewrite, counts and
// sequential reading).
//
// Every rewrite goes through the platform's crash-safe replace, so that a
// killed process or a full disk leaves either the old or the new file. A
// failed write ends the program through FatalFileError; files that cannot be
// read count as empty, without a message.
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

// The position of a run in RESULTS.DAT (record index from 0); −1 for a run
// that is not stored yet.
inline constexpr std::int32_t kNewRun = -1;

// The first run from the front with this person and Completed 0; its
// position, or kNewRun when there is none (or the file cannot be read).
std::int32_t FindOpenRun(std::int32_t personId, ResultRecord& run);

// Puts a new run at the front of RESULTS.DAT; the older runs follow in their
// order. Creates the file when there is none.
void InsertNewRun(const ResultRecord& run);

// Rewrites the run at its position.
void RewriteRun(std::int32_t position, const ResultRecord& run);

// InsertNewRun for kNewRun, RewriteRun otherwise.
void StoreRun(std::int32_t position, const ResultRecord& run);

// The person's completed runs per test: element t (1..5) counts the records
// with TestNo t; element 0 is unused. An unreadable file counts as empty.
std::array<int, 6> CountCompletedRuns(std::int32_t personId);

// Every whole record of RESULTS.DAT in file order (newest run first); false
// when the file cannot be read. A partial record at the end is left out.
bool ReadResults(std::vector<ResultRecord>& runs);

}  // namespace zor::persons
