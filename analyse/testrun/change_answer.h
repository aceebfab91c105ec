// The special function ANTWRT ÄNDERN of a run: an earlier answer given again.
// Internal to the test run.
#pragma once

#include "analyse/testrun/run_state.h"

namespace zor::testrun {

// Asks for the number of an earlier question and asks it again; the file
// stands on the current question again afterwards.
void ChangeEarlierAnswer(RunState& run);

}  // namespace zor::testrun
