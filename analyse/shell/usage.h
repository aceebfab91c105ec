// The usage page that /?, ?, /h, /H and every unknown argument bring up.
#pragma once

#include <string>

namespace zor::shell {

// The page (CP437) exactly as it is written, line ends included.
std::string UsageText();

// Writes the page on a cleared white-on-black screen and ends the program
// with exit code 0, leaving the page readable on the terminal.
[[noreturn]] void ShowUsage();

}  // namespace zor::shell
