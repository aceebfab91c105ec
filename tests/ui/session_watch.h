// Watches a headless session from between the program and the session's
// backend, forwarding every call:
// - the mouse-cursor discipline: no cell may change while the mouse cursor is
//   shown; the cells at each call the program makes while the cursor is
//   visible are compared with the cells at the moment it was shown;
// - the screens the program presents between its polls (a progress window).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/headless/headless_backend.h"
#include "platform/screen.h"

namespace zor::ui::testing {

class SessionWatch final : public platform::Backend {
 public:
  explicit SessionWatch(platform::headless::HeadlessBackend& inner) : inner_(inner) {}

  // Runs body with this watch installed in front of the session's backend
  // (call it inside the session's program).
  void Watch(const std::function<void()>& body) {
    struct Reinstall {
      platform::Backend* backend;
      ~Reinstall() { platform::InstallBackend(backend); }
    } back{&inner_};
    platform::InstallBackend(this);
    body();
  }

  // Screens on which a change was found while the mouse cursor was shown
  // (the screen as it was when the change was noticed).
  const std::vector<std::string>& Violations() const { return violations_; }
  int Shows() const { return shows_; }
  // The cells at every Present.
  const std::vector<platform::CellBuffer>& Presented() const { return presented_; }

  void Present() override {
    Check();
    presented_.push_back(platform::Cells());
    inner_.Present();
  }
  bool PollKey(platform::KeyStroke& key) override {
    Check();
    return inner_.PollKey(key);
  }
  void Idle() override {
    Check();
    inner_.Idle();
  }
  bool MousePresent() override { return inner_.MousePresent(); }
  platform::MouseReport Mouse() override {
    Check();
    return inner_.Mouse();
  }
  void SetMouseCursorVisible(bool visible) override {
    Check();
    visible_ = visible;
    if (visible) {
      ++shows_;
      shown_ = platform::Cells();
    }
    inner_.SetMouseCursorVisible(visible);
  }
  void Sound(unsigned hz) override { inner_.Sound(hz); }
  void NoSound() override { inner_.NoSound(); }
  void Delay(unsigned ms) override {
    Check();
    inner_.Delay(ms);
  }
  platform::DateTime Now() override { return inner_.Now(); }
  void Restore(std::string_view lastWords) override { inner_.Restore(lastWords); }
  [[noreturn]] void Exit(int code) override { inner_.Exit(code); }

 private:
  void Check() {
    if (!visible_ || platform::Cells() == shown_) return;
    std::string screen;
    for (int row = 1; row <= platform::kRows; ++row) {
      std::string line;
      for (int col = 1; col <= platform::kColumns; ++col) line += static_cast<char>(platform::ReadCell(col, row).ch);
      screen += platform::Cp437ToUtf8(line) + "\n";
    }
    violations_.push_back(screen);
    shown_ = platform::Cells();  // report each change once
  }

  platform::headless::HeadlessBackend& inner_;
  bool visible_ = false;
  int shows_ = 0;
  platform::CellBuffer shown_{};
  std::vector<std::string> violations_;
  std::vector<platform::CellBuffer> presented_;
};

}  // namespace zor::ui::testing
