// Runs printer code on a freshly started UI library in a headless session,
// with the printer settings at their defaults and no fake device left over.
#pragma once

#include <cerrno>
#include <functional>
#include <memory>
#include <string>

#include "analyse/printer/printer.h"
#include "platform/devices.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "tests/support/session.h"
#include "ui/screen.h"

namespace zor::printer::testing {

using platform::headless::HeadlessBackend;

inline int RunPrinter(HeadlessBackend& session, const std::function<void()>& body) {
  platform::FlushKeys();
  return zor::testing::RunSession(session, [&] {
    platform::ResetScreen();
    ui::InitScreen();
    body();
    return 0;
  });
}

// Gives the channel a fake device (ports and files alike) and remembers
// how it was asked for.
struct FakeChannel {
  std::shared_ptr<platform::FakeDeviceState> state = std::make_shared<platform::FakeDeviceState>();
  int opens = 0;
  bool lastWasPort = false;
  std::string lastName;
  bool refuseOpen = false;

  FakeChannel() {
    platform::SetDeviceOpener([this](std::string_view name, bool port, int& error)
                                  -> std::unique_ptr<platform::PrinterDevice> {
      ++opens;
      lastWasPort = port;
      lastName = std::string(name);
      if (refuseOpen) {
        error = EIO;
        return nullptr;
      }
      return std::make_unique<platform::FakePrinterDevice>(state);
    });
  }
  ~FakeChannel() { platform::SetDeviceOpener({}); }
  std::string Bytes() const { return {state->bytes.begin(), state->bytes.end()}; }
};

// Waits a few polls without taking keys, so that a box's flush of the
// keyboard cannot eat the next scripted key.
inline void Settle(HeadlessBackend& s) {
  auto polls = std::make_shared<int>(0);
  s.Expect([polls] { return ++*polls > 3; }, "a few polls");
}

}  // namespace zor::printer::testing
