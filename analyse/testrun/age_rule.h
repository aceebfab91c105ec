// Who may start which test: a test for adults is open to a person from the
// 18th birthday on, by the birth date of the register and the clock of the
// program. A run begun earlier is resumed and evaluated as any other.
#pragma once

#include <cstdint>

#include "analyse/persons/records.h"
#include "analyse/testrun/questionnaire_files.h"

namespace zor::testrun {

// True from the day on which the person turns 18 (packed date, the time of
// day does not count). Someone born on 29 February turns 18 on 1 March in a
// year without that day.
bool IsOfAge(const persons::PersonRecord& person, std::uint32_t packedToday);

// True when a new run of the test may be started for the person today.
bool MayStartTest(const TestInfo& test, const persons::PersonRecord& person, std::uint32_t packedToday);

}  // namespace zor::testrun
