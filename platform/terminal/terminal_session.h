// The terminal's life cycle around a full-screen program: raw mode,
// alternate screen, autowrap off, hidden cursor and mouse reporting at the
// start; on every way out (normal end, exit(), ending and crash signals) all
// of it undone, and on SIGTSTP/SIGCONT undone and done again.
#pragma once

#include <string_view>

#include "platform/terminal/charset.h"

namespace zor::platform::terminal {

// Terminal setup written at the start and again after a stop.
inline constexpr std::string_view kSetupBytes =
    "\x1b[?1049h"  // alternate screen
    "\x1b[?7l"     // no autowrap, so the last cell never scrolls
    "\x1b[?25l";   // hidden cursor
inline constexpr std::string_view kMouseOnBytes =
    "\x1b[?1002h"   // mouse: button-event tracking
    "\x1b[?1006h";  // mouse: SGR coordinates
// Mouse reporting off; first at the end, so no report reaches the shell.
inline constexpr std::string_view kMouseOffBytes = "\x1b[?1016l\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// The rest of the restore; after a CAN that cancels a sequence half sent.
// The alternate screen is cleared before it is left: some terminals (tmux)
// would otherwise show what was drawn there on the shell's screen later.
inline constexpr std::string_view kScreenRestoreBytes = "\x1b[0m\x1b[H\x1b[2J\x1b[?25h\x1b[?7h\x1b[?1049l";
// xterm as Debian ships it sends Alt+letter as a character with the high bit
// set (Alt+T is "ô"); mode 1036 makes it send ESC and the letter while
// umlauts stay umlauts. The previous setting is saved and put back.
inline constexpr std::string_view kXtermMetaOnBytes = "\x1b[?1036s\x1b[?1036h";
inline constexpr std::string_view kXtermMetaRestoreBytes = "\x1b[?1036r";

struct SessionOptions {
  // The terminal's own cursor shape is put back at the end (for terminals
  // that take DECSCUSR).
  bool resetCursorStyle = false;
  // Without an alternate screen the program's screen is cleared at the end,
  // so the shell starts on an empty one.
  bool altScreen = true;
  // An xterm: Alt sends ESC for the session (mode 1036).
  bool xtermMeta = false;
  // Mouse reporting for the session.
  bool mouse = true;
  // The last words are written in this set (UTF-8 when none is given).
  const TerminalCharset* charset = nullptr;
};

// Enters the session on the terminal inFd/outFd. False if they are no
// terminal or raw mode cannot be set.
bool OpenSession(int inFd, int outFd, SessionOptions options = {});
bool SessionOpen();
int SessionInFd();
int SessionOutFd();

// Ends the session: mouse reporting off, the terminal's pending input
// drained (cursor report asked for, read until it comes or 200 ms), screen
// and termios settings restored. Then lastWords (CP437) are written on the
// normal screen as UTF-8. Idempotent; lastWords are written even when the
// session has already ended.
void CloseSession(std::string_view lastWordsCp437);

// A cursor position request went out whose answer has not been read yet
// (Asked), or its answer has come (Answered): the drain at the end waits for
// those answers too, so that none of them reaches the shell.
void CursorReportAsked();
void CursorReportAnswered();

// Reads and drops what the terminal sends until `reports` answers to cursor
// position requests (ESC [ row ; col R) have come or the time is up.
void DrainUntilCursorReport(int inFd, int timeoutMs, int reports = 1);

}  // namespace zor::platform::terminal
