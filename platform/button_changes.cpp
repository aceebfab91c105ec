#include "platform/button_changes.h"

namespace zor::platform {
namespace {
// Enough for any burst of clicks a hand can make between two polls.
constexpr std::size_t kMaxChanges = 64;
}  // namespace

void ButtonChanges::Arrive(const MouseReport& report, std::uint64_t shown) {
  // A movement with the same buttons only moves the last entry.
  if (!queue_.empty() && queue_.back().report.buttons == report.buttons) {
    queue_.back().report.x = report.x;
    queue_.back().report.y = report.y;
  } else if (queue_.empty() && report.buttons == state_.buttons) {
    state_ = report;
  } else if (queue_.size() < kMaxChanges) {
    queue_.push_back(Change{report, shown});
  } else {
    queue_.back().report = report;
  }
}

MouseReport ButtonChanges::Read(std::uint64_t shown) {
  if (!queue_.empty() && queue_.front().shown != shown) Drop();
  if (!queue_.empty()) {
    state_ = queue_.front().report;
    queue_.pop_front();
  }
  ignored_ &= state_.buttons;  // a release ends the mask of its button
  return Reported();
}

void ButtonChanges::Drop() {
  int pressed = 0;
  int before = state_.buttons;
  for (const Change& c : queue_) {
    pressed |= c.report.buttons & ~before;
    before = c.report.buttons;
  }
  if (!queue_.empty()) state_ = queue_.back().report;
  queue_.clear();
  ignored_ = (ignored_ | pressed) & state_.buttons;
}

MouseReport ButtonChanges::Reported() const {
  MouseReport r = state_;
  r.buttons &= ~ignored_;
  return r;
}

}  // namespace zor::platform
