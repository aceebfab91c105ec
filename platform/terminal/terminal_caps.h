// What the terminal can do beyond the common ground, from its terminfo entry.
#pragma once

#include "platform/terminal/charset.h"

namespace zor::platform::terminal {

struct TerminalCaps {
  bool known = false;  // a terminfo description was found
  bool bce = false;    // erasing fills with the current background colour
  int colours = 0;     // number of colours; below 8 (or none) is monochrome
  bool cursorStyle = false;  // takes DECSCUSR (ESC [ n SP q) for the cursor's shape
  bool altScreen = true;     // has an alternate screen (the Linux console has none)
  bool xterm = false;        // TERM names an xterm (xterm, xterm-256color …)
  bool dim = false;          // has a half-bright mode (SGR 2)
  bool cursorAddressing = false;  // can put the cursor anywhere (cup): no dumb terminal
  AcsCaps acs;               // the alternate character set, for single-byte locales
};

// terminfo is opened by this name when the caps are first asked for; without
// it every terminal counts as one whose entry is not installed.
inline constexpr const char* kTerminfoSoname = "libtinfo.so.6";

TerminalCaps DetectTerminalCaps(int fd);
// Whether terminfo and every name the caps are read with can be loaded.
bool TerminfoLibraryLoads();

}  // namespace zor::platform::terminal
