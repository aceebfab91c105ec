#include "analyse/shell/test_names.h"

#ifdef ZOR_HAVE_TEST_TABLE
#include "analyse/testrun/test_files.h"
#else
#include <array>

#include "platform/cp437.h"
#endif

namespace zor::shell {

std::string_view TestDisplayName(int testNo) {
  if (testNo < 1 || testNo > 5) return {};
#ifdef ZOR_HAVE_TEST_TABLE
  const testrun::TestInfo* test = testrun::FindTest(testNo);
  return test != nullptr ? test->displayName : std::string_view{};
#else
  // the names of the test table, while the test files' module is not built
  using namespace zor::literals;
  static constexpr std::array<std::string_view, 5> kNames = {
      " Extraversion/Introversion ", " Sexualität "_cp, " Politik und Gesellschaft ", " Feingefühl "_cp,
      " Ausgeglichenheit ",
  };
  return kNames[static_cast<std::size_t>(testNo - 1)];
#endif
}

}  // namespace zor::shell
