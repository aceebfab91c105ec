/*
 * Makes the entry of `term` current, copies one string capability out of it and puts the earlier
 * terminal back.
 */
#include "tests/platform/terminal/terminfo_keys.h"

#include <curses.h>
#include <term.h>

namespace zor::testing {

std::optional<std::string> TerminfoString(const char* term, const char* capability) {
  TERMINAL* previous = cur_term;
  int err = 0;
  if (setupterm(term, -1, &err) != OK) return std::nullopt;
  const char* value = tigetstr(capability);
  std::optional<std::string> result;
  // The -1 pointer means the name is no string capability; the copy must precede del_curterm,
  // which frees the entry.
  if (value != nullptr && value != reinterpret_cast<char*>(-1)) result = value;
  del_curterm(cur_term);
  set_curterm(previous);
  return result;
}

}  // namespace zor::testing
