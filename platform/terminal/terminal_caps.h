// What the terminal can do beyond the common ground, from its terminfo entry.
#pragma once

namespace zor::platform::terminal {

struct TerminalCaps {
  bool known = false;  // a terminfo description was found
  bool bce = false;    // erasing fills with the current background colour
  int colours = 0;     // number of colours; below 8 (or none) is monochrome
  bool cursorStyle = false;  // takes DECSCUSR (ESC [ n SP q) for the cursor's shape
  bool altScreen = true;     // has an alternate screen (the Linux console has none)
  bool xterm = false;        // TERM names an xterm (xterm, xterm-256color …)
};

TerminalCaps DetectTerminalCaps(int fd);

}  // namespace zor::platform::terminal
