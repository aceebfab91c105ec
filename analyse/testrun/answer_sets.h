// The answer sets of the test being run, loaded from <code>.A at the start of
// every run and kept (still scrambled) until the next run loads its own.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "analyse/testrun/questionnaire_files.h"

namespace zor::testrun {

// Slots 1..100 by answer-set id; slot 0 is never used.
extern std::array<std::optional<AnswerSetRecord>, kAnswerSetSlots + 1> AnswerSets;

// Empties every slot (program start).
void InitAnswerSets();

// The set in slot id, or nullptr for an empty slot or an id outside 1..100.
const AnswerSetRecord* FindAnswerSet(int id);

// Empties the slots, then fills them from <code>.A. A missing or unreadable
// file (a partial record counts as a read error) stops the program with
// "Datei <code>.A kann nicht gelesen werden.". Records with an id outside
// 1..100 or an answer count outside 1..7 are skipped; a later record with the
// same id replaces an earlier one.
void LoadAnswerSets(std::string_view code);

}  // namespace zor::testrun
