// The product's version: the one number the usage page, the About box, the
// manual pages and the Debian package show (set once, in the top-level
// CMakeLists.txt).
#pragma once

#include <string_view>

namespace zor::platform {

std::string_view ProductVersion();

}  // namespace zor::platform
