#include "platform/terminal/mouse_tracker.h"

#include <algorithm>

#include "platform/graphics.h"
#include "platform/screen.h"

namespace zor::platform::terminal {
namespace {

constexpr int kMotion = 32;
constexpr int kWheel = 64;
constexpr int kExtraButtons = 128;

// Terminal button number (0 left, 1 middle, 2 right) → driver mask bit.
int MaskBit(int button) {
  switch (button) {
    case 0: return 1;
    case 1: return 4;
    case 2: return 2;
    default: return 0;
  }
}

}  // namespace

void MouseTracker::SetMapping(MouseMapping mapping, int areaWidth, int areaHeight) {
  mapping_ = mapping;
  areaWidth_ = areaWidth;
  areaHeight_ = areaHeight;
  if (mapping_ == MouseMapping::kGraphicsPixels && (areaWidth_ <= 0 || areaHeight_ <= 0))
    mapping_ = MouseMapping::kGraphicsCells;
}

void MouseTracker::MoveTo(int column, int row) {
  switch (mapping_) {
    case MouseMapping::kTextCells:
      state_.x = (std::clamp(column, 1, kColumns) - 1) * 8;
      state_.y = (std::clamp(row, 1, kRows) - 1) * 8;
      break;
    case MouseMapping::kGraphicsCells:
      state_.x = ViewCellCentreX(std::clamp(column, 1, kViewColumns));
      state_.y = ViewCellCentreY(std::clamp(row, 1, kViewRows));
      break;
    case MouseMapping::kGraphicsPixels: {
      // Pixel reports count from 1, like cells.
      const long px = std::clamp(column - 1, 0, areaWidth_ - 1);
      const long py = std::clamp(row - 1, 0, areaHeight_ - 1);
      state_.x = static_cast<int>(px * kGraphicsWidth / areaWidth_);
      state_.y = static_cast<int>(py * kGraphicsHeight / areaHeight_);
      break;
    }
  }
}

bool MouseTracker::OnScreen(int column, int row) const {
  if (mapping_ == MouseMapping::kGraphicsPixels)
    return column >= 1 && column <= areaWidth_ && row >= 1 && row <= areaHeight_;
  return column >= 1 && column <= kColumns && row >= 1 && row <= kRows;
}

const MouseReport& MouseTracker::ApplySgr(int code, int column, int row, bool release) {
  const bool press = !release && !(code & (kMotion | kWheel | kExtraButtons));
  // A press beyond the 80×25 screen (in a larger window) is on nothing of
  // ours; a release there still ends the press, or a flash or a menu waiting
  // for it would wait for ever.
  if (press && !OnScreen(column, row)) return state_;
  MoveTo(column, row);
  if (code & (kMotion | kWheel | kExtraButtons)) return state_;
  const int bit = MaskBit(code & 3);
  if (release) state_.buttons &= ~bit;
  else state_.buttons |= bit;
  return state_;
}

const MouseReport& MouseTracker::ApplyLegacy(int code, int column, int row) {
  const bool press = !(code & (kMotion | kWheel | kExtraButtons)) && (code & 3) != 3;
  if (press && !OnScreen(column, row)) return state_;
  MoveTo(column, row);
  if (code & (kMotion | kWheel | kExtraButtons)) return state_;
  if ((code & 3) == 3) state_.buttons = 0;
  else state_.buttons |= MaskBit(code & 3);
  return state_;
}

}  // namespace zor::platform::terminal
