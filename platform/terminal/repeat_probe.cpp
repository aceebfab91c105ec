#include "platform/terminal/repeat_probe.h"

namespace zor::platform::terminal {
namespace {

// Not row 1: ESC [ 1 ; n R is also Shift-F3 and friends.
constexpr int kRow = 5;
constexpr int kCol = 10;

}  // namespace

std::string RepeatProbeBytes() {
  return "\x1b[" + std::to_string(kRow) + ";" + std::to_string(kCol) + "H\xe2\x96\x91\x1b[b\x1b[6n";
}

bool RepeatProbeSaysRepeats(const CursorReport& answer) { return answer.row == kRow && answer.col == kCol + 2; }

}  // namespace zor::platform::terminal
