// What the terminal can do beyond the common ground, from its terminfo entry.
#pragma once

namespace zor::platform::terminal {

// Whether erasing fills with the current background colour ("bce"); false
// where the terminal type is unknown.
bool TerminalHasBce(int fd);

}  // namespace zor::platform::terminal
