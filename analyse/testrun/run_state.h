// The state of RunTest that the change of an earlier answer works on.
// Internal to the test run.
#pragma once

#include <cstdint>

#include "analyse/persons/records.h"
#include "analyse/testrun/question_file.h"
#include "analyse/testrun/questionnaire_files.h"

namespace zor::testrun {

struct RunState {
  const TestInfo* test = nullptr;
  persons::ResultRecord* rec = nullptr;
  QuestionFile file;
  QuestionRecord current;
  bool abort = false;
  std::int32_t returnPosition = -1;
  std::int16_t previous = -1;
  bool readNext = true;
  // A question whose answer is blanked while it is asked again; its old byte
  // stands in the stored run until the new answer is given.
  int pendingChange = 0;
};

// Stops with "Kann Datei <code>.F nicht lesen.".
[[noreturn]] void QuestionFileError(const RunState& run);

}  // namespace zor::testrun
