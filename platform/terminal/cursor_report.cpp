#include "platform/terminal/cursor_report.h"

namespace zor::platform::terminal {

std::size_t CursorReportScanner::Feed(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    const bool digit = c >= '0' && c <= '9';
    // The report holds no ESC of its own: any ESC may start it.
    if (c == '\x1b') {
      state_ = 1;
      continue;
    }
    switch (state_) {
      case 1: state_ = c == '[' ? 2 : 0; break;
      case 2: state_ = digit ? 2 : (c == ';' ? 3 : 0); break;
      case 3:
        if (c == 'R') {
          state_ = 0;
          return i + 1;
        }
        state_ = digit ? 3 : 0;
        break;
      default: break;
    }
  }
  return std::string_view::npos;
}

}  // namespace zor::platform::terminal
