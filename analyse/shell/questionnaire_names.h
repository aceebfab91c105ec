// Display names of the five tests for the test choice menu (CP437, with the
// leading and trailing blank the menus show).
#pragma once

#include <string_view>

namespace zor::shell {

// Test number 1..5; empty for any other number.
std::string_view TestDisplayName(int testNo);

}  // namespace zor::shell
