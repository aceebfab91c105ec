// What the mouse driver reports between two reads: the button state a poll
// sees. Button changes that came in since the last read are kept so that a
// click shorter than one poll is still seen, but only on the screen it was
// made on: once the program has shown another screen (or dropped its waiting
// keys) they are gone, and a button pressed meanwhile counts as up until it
// has been released.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/backend.h"

namespace zor::platform {

class ButtonChanges {
 public:
  // A report from the pointing device; shown tells which screen the user saw.
  void Arrive(const MouseReport& report, std::uint64_t shown);
  // The state for a poll made while screen `shown` is on view.
  MouseReport Read(std::uint64_t shown);
  // Forgets the changes not yet read; what they pressed counts as up.
  void Drop();
  bool Pending() const { return !queue_.empty(); }

 private:
  struct Change {
    MouseReport report;
    std::uint64_t shown;
  };
  MouseReport Reported() const;

  std::deque<Change> queue_;
  MouseReport state_;    // the last state handed out (before the mask)
  int ignored_ = 0;      // buttons pressed on a screen no longer shown
};

}  // namespace zor::platform
