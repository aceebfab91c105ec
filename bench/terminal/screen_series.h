// A recorded series of screen updates as the text user interface makes
// them: desktop, a pull-down menu opening, its highlight moving, a message
// box opening and closing, the menu closing, a new screen, a full repaint.
#pragma once

#include <string>
#include <vector>

#include "platform/screen.h"

namespace zor::bench {

struct Frame {
  std::string what;
  platform::CellBuffer cells;
  bool repaintAll = false;  // the terminal's contents are lost (resize)
};

std::vector<Frame> ScreenSeries();

}  // namespace zor::bench
