// The mouse driver's polled state built from xterm mouse reports: one button
// mask (bit 0 left, bit 1 right, bit 2 middle) and the position in the
// driver's virtual pixels of the 80×25 text screen.
#pragma once

#include "platform/backend.h"

namespace zor::platform::terminal {

// Where a report's position lands: the text screen's driver pixels, or in
// graphics mode the framebuffer, either at the centre of the reported cell
// or, with pixel reports (SGR 1016), scaled from the shown image's size.
enum class MouseMapping { kTextCells, kGraphicsCells, kGraphicsPixels };

class MouseTracker {
 public:
  // areaWidth × areaHeight: terminal pixels of the 80×25 cells (for pixels).
  void SetMapping(MouseMapping mapping, int areaWidth = 0, int areaHeight = 0);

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
  // Whether a report's position lies on the 80×25 screen (or the image).
  bool OnScreen(int column, int row) const;
  MouseReport state_;
  MouseMapping mapping_ = MouseMapping::kTextCells;
  int areaWidth_ = 0;
  int areaHeight_ = 0;
};

}  // namespace zor::platform::terminal
