#include "analyse/common/log.h"

#include <string>
#include <utility>

#include "platform/files.h"

namespace zor::common {
namespace {

// The handle of ZOR.LOG: declared, never opened.
bool logOpen = false;
std::vector<LoggedEvent>* recorder = nullptr;

}  // namespace

void LogEvent(std::string_view text, int flag) {
  // The sink keeps nothing: the copy lives until the call returns.
  std::string copy(text.substr(0, 255));
  if (recorder != nullptr) recorder->push_back(LoggedEvent{std::move(copy), flag});
}

void SetLogEventRecorder(std::vector<LoggedEvent>* into) { recorder = into; }

void CloseLog() {
  // Closing a handle that was never opened fails ("file not open"); that
  // error is read and dropped here, so it never reaches the user.
  logOpen = false;
}

void HideLogFile() { platform::SetHiddenAttribute(kLogFileName); }

}  // namespace zor::common
