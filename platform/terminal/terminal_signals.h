// The ways a program can leave the terminal behind, and what is done on each:
// exit() and the signals that end, crash or stop it restore the terminal
// (bytes given by the screen code, then the saved termios settings); SIGCONT
// puts it back into shape; SIGWINCH and SIGCONT are reported through a
// self-pipe so that a waiting poll() wakes up.
#pragma once

#include <string_view>

namespace zor::platform::terminal {

// Installs the handlers and the atexit hook (once; again after
// RemoveTerminalSignals).
void InstallTerminalSignals();
// Default actions again (the self-pipe stays).
void RemoveTerminalSignals();

// Bytes written to the terminal before raw mode is left on a signal or at
// exit (leave the alternate screen, show the cursor …), and after it is
// entered again on SIGCONT. Copied; up to 255 bytes each.
void SetRestoreBytes(std::string_view bytes);
void SetSetupBytes(std::string_view bytes);

// Run at exit() before the signal-safe restore, where a fuller restore is
// possible (draining the terminal's answers). May be null.
void SetExitHook(void (*hook)());

// Read end of the self-pipe (poll it for POLLIN), −1 if none.
int WakeFd();
// Reads what the handlers reported since the last call.
struct SignalEvents {
  bool resized = false;
  bool continued = false;
};
SignalEvents TakeSignalEvents();

// Writes the restore bytes and leaves raw mode; async-signal-safe, idempotent
// until SetRestoreBytes or a SIGCONT arms it again.
void RestoreTerminalNow();

}  // namespace zor::platform::terminal
