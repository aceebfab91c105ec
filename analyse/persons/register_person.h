// The form in which a new test person types surname, first name, date of
// birth and sex. It only fills the record; the caller stores it.
#pragma once

#include "analyse/persons/records.h"

namespace zor::persons {

// True with a complete entry that the person has confirmed; false when the
// form was left with Esc before anything was typed into it (nothing is filled
// in then, as after Esc in the person list).
bool RegisterPerson(PersonRecord& person);

}  // namespace zor::persons
