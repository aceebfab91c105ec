// The person lists on PROBAND.DAT: the choice at the start of a test (with a
// last line for persons not yet registered), the plain choice of the
// statistics, and the whole register in memory for the evaluation.
#pragma once

#include <forward_list>
#include <string>

#include "analyse/persons/records.h"

namespace zor::persons {

// The list line of a person: " Name Vorname ".
std::string PersonListLine(const PersonRecord& person);

// True when a registered person was chosen. Otherwise `person` holds a new
// person from the form (not yet stored), or `cancelled` is set after Esc
// (in the list, or in the form before anything was typed).
bool SelectPerson(PersonRecord& person, bool& cancelled);

// True when a registered person was chosen; Esc, the close box or a click
// below the list choose nobody.
bool PickPerson(PersonRecord& person);

// The whole register, last record of the file first; empty when the file
// cannot be read. Never shows anything.
void LoadPersonList(std::forward_list<PersonRecord>& head);

}  // namespace zor::persons
