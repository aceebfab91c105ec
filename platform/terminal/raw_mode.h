// termios raw mode for the terminal: no echo, no line editing, no signals
// from keys, reads that return at once. The settings found at entry are
// restored on leaving; with InstallRawModeGuards also on exit() and on the
// signals that end or stop a program.
#pragma once

namespace zor::platform::terminal {

// Saves the terminal's settings (once) and switches fd to raw mode. False
// (nothing changed) if fd is no terminal. keepSignals leaves Ctrl-C/Ctrl-Z
// to the terminal driver.
bool EnterRawMode(int fd, bool keepSignals = false);
// Back to the saved settings. Idempotent and async-signal-safe.
void LeaveRawMode();
// Raw mode again with the same settings, after the program was stopped and
// continued (async-signal-safe). False if raw mode was never entered.
bool ReapplyRawMode();
bool RawModeActive();
// The descriptor raw mode was entered on, −1 before.
int RawModeFd();

// For programs that use raw mode without the full screen: restores the
// terminal at exit() and on SIGINT/SIGTERM/SIGHUP/SIGQUIT and crash signals
// (then the signal takes its default course), and re-enters raw mode after
// SIGTSTP/SIGCONT.
void InstallRawModeGuards();

}  // namespace zor::platform::terminal
