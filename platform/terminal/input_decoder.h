// Turns the bytes a terminal sends into DOS keystrokes and mouse reports:
// xterm, VTE, rxvt, the Linux console, tmux and screen; UTF-8 text as CP437;
// Alt by ESC prefix or 8-bit meta; cursor position reports for the backend's
// probes. An unknown or broken sequence is dropped whole; a lone Esc becomes the Esc key after a short wait. Control strings
// (OSC, DCS, APC, PM, SOS: the terminal's replies) are swallowed whole.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/terminal/charset.h"
#include "platform/terminal/mouse_tracker.h"

namespace zor::platform::terminal {

// The terminal's answer to a cursor position request (1-based).
struct CursorReport {
  int row = 0;
  int col = 0;
};

struct InputEvent {
  enum class Type { kKey, kMouse, kCursorReport };
  Type type = Type::kKey;
  KeyStroke key;        // for kKey
  MouseReport mouse;    // for kMouse: the whole driver state after the report
  CursorReport cursor;  // for kCursorReport
};

class InputDecoder {
 public:
  // How long a lone ESC (or the start of a sequence) waits for the rest.
  static constexpr int kEscTimeoutMs = 50;

  void Feed(std::string_view bytes, std::uint64_t nowMs);
  // The next decoded event, if one is complete (or has waited long enough).
  bool Next(InputEvent& e, std::uint64_t nowMs);
  // Milliseconds until pending bytes resolve on their own: 0 if an event is
  // ready, −1 if nothing pends.
  int MsUntilResolved(std::uint64_t nowMs) const;

  // Text arrives in this character set (UTF-8 unless set); it must outlive us.
  void SetCharset(const TerminalCharset* charset) { charset_ = charset; }

  const MouseReport& MouseState() const { return mouse_.State(); }
  void SetMouseMapping(MouseMapping mapping, int areaWidth = 0, int areaHeight = 0) {
    mouse_.SetMapping(mapping, areaWidth, areaHeight);
  }
  void Reset();

 private:
  void Decode(bool timedOut);
  // Drops the rest of an overlong control string; true once it has ended.
  bool SkipString(bool timedOut);
  void ResolveIfTimedOut(std::uint64_t nowMs);

  std::string pending_;
  std::deque<InputEvent> ready_;
  std::uint64_t lastFeedMs_ = 0;
  bool skipping_ = false;
  bool skippingC1_ = false;
  MouseTracker mouse_;
  const TerminalCharset* charset_ = nullptr;
};

// Milliseconds of the monotonic clock, the time base of the decoder's waits.
std::uint64_t MonotonicMs();

}  // namespace zor::platform::terminal
