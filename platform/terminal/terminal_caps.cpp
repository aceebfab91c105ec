#include "platform/terminal/terminal_caps.h"

// terminfo's headers define many short macros; they stay in this file.
#include <curses.h>
#include <term.h>

namespace zor::platform::terminal {

bool TerminalHasBce(int fd) {
  int err = 0;
  TERMINAL* before = cur_term;
  if (setupterm(nullptr, fd, &err) != OK) return false;
  const bool bce = tigetflag(const_cast<char*>("bce")) > 0;
  TERMINAL* mine = set_curterm(before);
  if (mine != nullptr && mine != before) del_curterm(mine);
  return bce;
}

}  // namespace zor::platform::terminal
