// Runs a full-screen program on the terminal: installs the terminal backend
// (raw mode, alternate screen, mouse reporting, hidden cursor), runs the
// program, turns an exhausted heap into the heap-overflow stop, restores
// the terminal and returns the program's exit code. When standard input or
// output is no terminal it says so in one German line on stderr and
// returns 1.
#pragma once

#include <functional>

namespace zor::platform::terminal {

int RunFullScreen(const std::function<int()>& program);

}  // namespace zor::platform::terminal
