// The program stop after a file error: clears the screen, prints the message
// and ends analyse with exit code 1 at once, so that a calling script sees the
// failure. Nothing is saved or closed first.
#pragma once

#include <string>
#include <string_view>

namespace zor::common {

[[noreturn]] void FatalFileError(std::string_view message);

// The text the stop writes (CP437, CR LF line ends): used for the screen and
// for the last words left on the terminal.
std::string FatalFileErrorText(std::string_view message);

}  // namespace zor::common
