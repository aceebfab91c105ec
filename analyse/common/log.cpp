#include "analyse/common/log.h"

#include <string>

#ifdef ZOR_HAVE_FILES
#include "platform/files.h"
#endif

namespace zor::common {
namespace {

// The handle of ZOR.LOG: declared, never opened.
bool logOpen = false;

}  // namespace

void LogEvent(std::string_view text, int flag) {
  // The sink keeps nothing: the copy lives until the call returns.
  const std::string copy(text.substr(0, 255));
  static_cast<void>(copy);
  static_cast<void>(flag);
}

void CloseLog() {
  // Closing a handle that was never opened fails ("file not open"); that
  // error is read and dropped here, so it never reaches the user.
  logOpen = false;
}

void HideLogFile() {
#ifdef ZOR_HAVE_FILES
  platform::SetHiddenAttribute(kLogFileName);
#endif
}

}  // namespace zor::common
