// The boundary between the programs and what they run on: a real terminal or
// the scripted headless backend of the tests. Everything above platform/ goes
// through the small modules (screen, keyboard, mouse, speaker, clock) that use
// the backend installed here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zor::platform {

// A key as the PC keyboard delivers it: an ordinary key as its character with
// its scan code (scan may be 0 where unknown); an extended key as ch = 0 and
// its scan code (72 ↑, 80 ↓, 75 ←, 77 →, 59 F1 …).
struct KeyStroke {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// Mouse as the driver reports it: button mask (bit 0 left, bit 1 right,
// bit 2 middle) and position in virtual pixels, x = (column − 1) × 8,
// y = (row − 1) × 8 in text mode, or 0–639 / 0–349 in graphics mode.
struct MouseReport {
  int buttons = 0;
  int x = 0;
  int y = 0;
};

struct DateTime {
  int year = 1980, month = 1, day = 1, dayOfWeek = 2;  // 0 = Sunday
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the cell buffer (see screen.h) where it differs from what is shown.
  virtual void Present() = 0;
  // One decoded key if one is waiting, without blocking.
  virtual bool PollKey(KeyStroke& key) = 0;
  // Called by polling loops that found nothing: present the screen and wait
  // briefly (a few milliseconds, less if input arrives). Never busy.
  virtual void Idle() = 0;
  // The same wait, but never longer than ms: for a loop that also waits for
  // something other than input (another session's lock).
  virtual void IdleAtMost(unsigned ms) {
    (void)ms;
    Idle();
  }

  virtual bool MousePresent() = 0;
  virtual MouseReport Mouse() = 0;
  // Forgets the button changes not yet read (with the waiting keys).
  virtual void DropMouseChanges() {}
  // Whether the driver's mouse cursor is shown (int 33h functions 1 and 2).
  virtual void SetMouseCursorVisible(bool visible) = 0;

  virtual void Sound(unsigned hz) = 0;
  virtual void NoSound() = 0;
  virtual void Delay(unsigned ms) = 0;
  virtual DateTime Now() = 0;

  // Graphics mode (platform/graphics.h); text mode is the default. While it
  // is on, Present() shows the framebuffer, or its text view where pixels
  // cannot be shown, and Mouse() reports framebuffer pixels. Leaving shows
  // the text screen again as it is. False: no graphics output at all.
  virtual bool EnterGraphicsMode() { return false; }
  virtual void LeaveGraphicsMode() {}

  // Puts the terminal back as it was (idempotent), then writes the last words
  // (CP437 text, CR LF or LF line ends) on the normal screen.
  virtual void Restore(std::string_view lastWords) = 0;
  // Ends the program. The terminal backend restores and calls std::exit; the
  // headless backend records the code and unwinds to its runner.
  [[noreturn]] virtual void Exit(int code) = 0;
};

// The backend in use. Before one is installed a silent null backend answers
// (no keys, no mouse, delays return at once).
Backend& CurrentBackend();
void InstallBackend(Backend* backend);  // nullptr: back to the null backend

// Ends the program with the given exit code; lastWords are left readable on
// the terminal after the screen has been restored.
[[noreturn]] void ExitProgram(int code, std::string_view lastWords = {});

}  // namespace zor::platform
