/*
 * Gets a test's display name from testrun::FindTest, or an empty view without a match.
 */
#include "analyse/shell/test_names.h"

#include "analyse/testrun/test_files.h"

namespace zor::shell {

std::string_view TestDisplayName(int testNo) {
  const testrun::TestInfo* test = testrun::FindTest(testNo);
  return test != nullptr ? test->displayName : std::string_view{};
}

}  // namespace zor::shell
