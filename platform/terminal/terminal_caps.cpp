/*
 * Looks up the terminfo entry for TERM, copies the wanted flags, numbers and strings into a plain
 * struct and gives the entry back. Without an entry the struct keeps its defaults, apart from the
 * xterm flag, which rests on the name alone.
 */
#include "platform/terminal/terminal_caps.h"

#include <cstdlib>
#include <string>
#include <string_view>

// terminfo's headers define many short macros; they stay in this file.
#include <curses.h>
#include <term.h>

namespace zor::platform::terminal {

TerminalCaps DetectTerminalCaps(int fd) {
  TerminalCaps caps;
  const char* term = std::getenv("TERM");
  caps.xterm = term != nullptr && std::string_view(term).starts_with("xterm");
  int err = 0;
  TERMINAL* before = cur_term;
  if (setupterm(nullptr, fd, &err) != OK) return caps;
  caps.known = true;
  caps.bce = tigetflag(const_cast<char*>("bce")) > 0;
  caps.colours = tigetnum(const_cast<char*>("colors"));
  // tigetstr returns null for an absent string and -1 cast to a pointer for a name that is no
  // string capability; both count as missing.
  const char* ss = tigetstr(const_cast<char*>("Ss"));
  caps.cursorStyle = ss != nullptr && ss != reinterpret_cast<const char*>(-1);
  const char* smcup = tigetstr(const_cast<char*>("smcup"));
  caps.altScreen = smcup != nullptr && smcup != reinterpret_cast<const char*>(-1);
  auto text = [](const char* name) {
    const char* s = tigetstr(const_cast<char*>(name));
    return s != nullptr && s != reinterpret_cast<const char*>(-1) ? std::string(s) : std::string();
  };
  caps.dim = !text("dim").empty();
  caps.cursorAddressing = !text("cup").empty();
  caps.acs.acsc = text("acsc");
  caps.acs.enter = text("smacs");
  caps.acs.leave = text("rmacs");
  // The previous entry is made current before ours is freed.
  TERMINAL* mine = set_curterm(before);
  if (mine != nullptr && mine != before) del_curterm(mine);
  return caps;
}

}  // namespace zor::platform::terminal
