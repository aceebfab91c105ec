// The form in which a new test person types surname, first name, date of
// birth and sex. It only fills the record; the caller stores it.
#pragma once

#include "analyse/persons/records.h"

namespace zor::persons {

// Returns only with a complete entry that the person has confirmed.
void RegisterPerson(PersonRecord& person);

}  // namespace zor::persons
