#include "platform/terminal/run.h"

#include <unistd.h>

#include <cstdio>
#include <new>

#include "platform/backend.h"
#include "platform/memory.h"
#include "platform/terminal/terminal_backend.h"

namespace zor::platform::terminal {

int RunFullScreen(const std::function<int()>& program) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("Fehler: Dieses Programm braucht ein Terminal als Standardein- und -ausgabe.\n", stderr);
    return 1;
  }
  // Static: exit() from deep inside the program runs the atexit restore while
  // this frame is never unwound.
  static TerminalBackend backend;
  if (!backend.Start()) {
    std::fputs("Fehler: Das Terminal läßt sich nicht in den Vollbildmodus schalten.\n", stderr);
    return 1;
  }
  InstallBackend(&backend);
  int code = 0;
  try {
    code = program();
  } catch (const std::bad_alloc&) {
    HeapOverflowStop();
  } catch (...) {
    // Restore first, so that whatever ends the program is readable.
    backend.Restore({});
    InstallBackend(nullptr);
    throw;
  }
  backend.Restore({});
  InstallBackend(nullptr);
  return code;
}

}  // namespace zor::platform::terminal
