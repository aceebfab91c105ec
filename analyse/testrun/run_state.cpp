/*
 * Builds the fatal message from the test's code, so run.test must already be set.
 */
#include "analyse/testrun/run_state.h"

#include <string>

#include "analyse/common/fatal.h"

namespace zor::testrun {

void QuestionFileError(const RunState& run) {
  common::FatalFileError("Kann Datei " + std::string(run.test->code) + ".F nicht lesen.");
}

}  // namespace zor::testrun
