// What a terminal smaller than 80×25 shows instead of the program's screen.
#pragma once

#include <string>

namespace zor::platform::terminal {

// Whether a window of that size can hold the whole 80×25 screen.
bool HoldsTheScreen(int cols, int rows);

// Bytes that clear the terminal and show, centred and wrapped to its width,
// that the window is too small (with the size needed and the size it has)
// and what to do: enlarge it, or end the program with Ctrl+C.
std::string TooSmallNotice(int cols, int rows);

}  // namespace zor::platform::terminal
