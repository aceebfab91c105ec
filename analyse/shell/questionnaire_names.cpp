/*
 * Finds a test's display name through testrun::FindTest and gives an empty view for an unknown
 * number.
 */
#include "analyse/shell/questionnaire_names.h"

#include "analyse/testrun/questionnaire_files.h"

namespace zor::shell {

std::string_view TestDisplayName(int testNo) {
  const testrun::TestInfo* test = testrun::FindTest(testNo);
  return test != nullptr ? test->displayName : std::string_view{};
}

}  // namespace zor::shell
