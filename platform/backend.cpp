/*
 * Keeps the pointer to the backend in use and puts a silent one in its place while none is
 * installed, so that callers get a usable reference at any time. ExitProgram restores the screen
 * through that backend before it ends the program.
 */
#include "platform/backend.h"

#include "platform/backend_support.h"

#include <cstdlib>

namespace zor::platform {
namespace {

// Answers when no backend is installed: nothing to show, no input, no time.
class NullBackend final : public Backend {
 public:
  void Present() override {}
  bool PollKey(KeyStroke&) override { return false; }
  void Idle() override {}
  bool MousePresent() override { return false; }
  MouseReport Mouse() override { return {}; }
  void SetMouseCursorVisible(bool) override {}
  void Sound(unsigned) override {}
  void NoSound() override {}
  void Delay(unsigned) override {}
  DateTime Now() override { return {}; }
  void Restore(std::string_view) override {}
  [[noreturn]] void Exit(int code) override { std::exit(code); }
};

NullBackend& Null() {
  static NullBackend backend;
  return backend;
}

Backend* installed = nullptr;

}  // namespace

Backend& CurrentBackend() { return installed != nullptr ? *installed : Null(); }

// Ownership stays with the caller: the backend must live until another one or nullptr is
// installed.
void InstallBackend(Backend* backend) { installed = backend; }

DateTime DateTimeOf(const std::tm& t, int hundredths) {
  DateTime d;
  // std::tm counts years from 1900 and months from 0, so 95 and 0 become 1995 and 1.
  d.year = t.tm_year + 1900;
  d.month = t.tm_mon + 1;
  d.day = t.tm_mday;
  d.dayOfWeek = t.tm_wday;
  d.hour = t.tm_hour;
  d.minute = t.tm_min;
  d.second = t.tm_sec;
  d.hundredths = hundredths;
  return d;
}

void ExitProgram(int code, std::string_view lastWords) {
  Backend& backend = CurrentBackend();
  backend.Restore(lastWords);
  backend.Exit(code);
  std::exit(code);  // a backend's Exit does not come back
}

}  // namespace zor::platform
