#include "platform/terminal/terminal_caps.h"

#include <cstdlib>
#include <string>
#include <string_view>

// terminfo's headers define many short macros; they stay in this file.
#include <curses.h>
#include <term.h>

#include "platform/shared_library.h"

namespace zor::platform::terminal {
namespace {

// The part of terminfo the start reads, opened when a session starts (the
// usage page and --version need none of it).
struct TerminfoFunctions {
  decltype(&setupterm) setup = nullptr;
  decltype(&tigetflag) flag = nullptr;
  decltype(&tigetnum) number = nullptr;
  decltype(&tigetstr) string = nullptr;
  decltype(&set_curterm) setCurrent = nullptr;
  decltype(&del_curterm) remove = nullptr;
  TERMINAL** current = nullptr;
};

// nullptr when the library or one of its names is missing.
const TerminfoFunctions* Terminfo() {
  static const TerminfoFunctions* const loaded = []() -> const TerminfoFunctions* {
    static SharedLibrary library(kTerminfoSoname);
    static TerminfoFunctions f;
    f.current = static_cast<TERMINAL**>(library.Symbol("cur_term"));
    const bool ok = f.current != nullptr && library.Bind(f.setup, "setupterm") && library.Bind(f.flag, "tigetflag") &&
                    library.Bind(f.number, "tigetnum") && library.Bind(f.string, "tigetstr") &&
                    library.Bind(f.setCurrent, "set_curterm") && library.Bind(f.remove, "del_curterm");
    return ok ? &f : nullptr;
  }();
  return loaded;
}

}  // namespace

bool TerminfoLibraryLoads() { return Terminfo() != nullptr; }

TerminalCaps DetectTerminalCaps(int fd) {
  TerminalCaps caps;
  const char* term = std::getenv("TERM");
  caps.xterm = term != nullptr && std::string_view(term).starts_with("xterm");
  // Without terminfo every terminal is one whose entry is not installed.
  const TerminfoFunctions* ti = Terminfo();
  if (ti == nullptr) return caps;
  int err = 0;
  TERMINAL* before = *ti->current;
  if (ti->setup(nullptr, fd, &err) != OK) return caps;
  caps.known = true;
  caps.bce = ti->flag(const_cast<char*>("bce")) > 0;
  caps.colours = ti->number(const_cast<char*>("colors"));
  const char* ss = ti->string(const_cast<char*>("Ss"));
  caps.cursorStyle = ss != nullptr && ss != reinterpret_cast<const char*>(-1);
  const char* smcup = ti->string(const_cast<char*>("smcup"));
  caps.altScreen = smcup != nullptr && smcup != reinterpret_cast<const char*>(-1);
  auto text = [ti](const char* name) {
    const char* s = ti->string(const_cast<char*>(name));
    return s != nullptr && s != reinterpret_cast<const char*>(-1) ? std::string(s) : std::string();
  };
  caps.dim = !text("dim").empty();
  caps.cursorAddressing = !text("cup").empty();
  caps.acs.acsc = text("acsc");
  caps.acs.enter = text("smacs");
  caps.acs.leave = text("rmacs");
  TERMINAL* mine = ti->setCurrent(before);
  if (mine != nullptr && mine != before) ti->remove(mine);
  return caps;
}

}  // namespace zor::platform::terminal
