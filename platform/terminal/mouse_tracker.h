// The mouse driver's polled state built from xterm mouse reports: one button
// mask (bit 0 left, bit 1 right, bit 2 middle) and the position in the
// driver's virtual pixels of the 80×25 text screen.
#pragma once

#include "platform/backend.h"

namespace zor::platform::terminal {

class MouseTracker {
 public:
  // An SGR report (ESC [ < code ; column ; row M or m): a press sets its
  // button's bit, the matching release clears it; motion and the wheel only
  // move the position. Column and row are 1-based terminal cells and are
  // clamped into 80×25; a press outside 80×25 is ignored, a release there
  // still counts.
  const MouseReport& ApplySgr(int code, int column, int row, bool release);
  // A legacy report (X10 / urxvt 1015): button 3 means "all released".
  const MouseReport& ApplyLegacy(int code, int column, int row);

  const MouseReport& State() const { return state_; }
  void Reset() { state_ = {}; }

 private:
  void MoveTo(int column, int row);
  MouseReport state_;
};

}  // namespace zor::platform::terminal
