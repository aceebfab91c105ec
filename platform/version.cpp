#include "platform/version.h"

namespace zor::platform {

std::string_view ProductVersion() { return ZOR_VERSION; }

}  // namespace zor::platform
