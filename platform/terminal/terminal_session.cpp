#include "platform/terminal/terminal_session.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/cp437.h"
#include "platform/terminal/cursor_report.h"
#include "platform/terminal/input_decoder.h"
#include "platform/terminal/raw_mode.h"
#include "platform/terminal/terminal_signals.h"

namespace zor::platform::terminal {
namespace {

bool open = false;
SessionOptions opts;
int inFd = -1;
int outFd = -1;
int unanswered = 0;  // cursor reports asked for and not yet read

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t w = write(fd, bytes.data(), bytes.size());
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(w));
  }
}

void CloseAtExit() { CloseSession({}); }

}  // namespace

// What undoes the screen setup, with the cursor's shape where we set it.
std::string ScreenRestore() {
  // Both inserts go to the front, so with both options set the order is meta restore, cursor
  // shape, screen bytes.
  std::string bytes(kScreenRestoreBytes);
  if (opts.resetCursorStyle) bytes.insert(0, "\x1b[0 q");
  if (opts.xtermMeta) bytes.insert(0, kXtermMetaRestoreBytes);
  if (!opts.altScreen) bytes += "\x1b[H\x1b[2J";
  return bytes;
}

std::string SetupBytes() {
  std::string bytes(kSetupBytes);
  if (opts.mouse) bytes += kMouseOnBytes;
  if (opts.xtermMeta) bytes += kXtermMetaOnBytes;
  return bytes;
}

bool OpenSession(int in, int out, SessionOptions options) {
  if (open) return true;
  opts = options;
  if (!isatty(in) || !isatty(out)) return false;
  if (!EnterRawMode(in)) return false;
  inFd = in;
  outFd = out;
  std::string restore = "\x18";
  restore += kMouseOffBytes;
  restore += ScreenRestore();
  // Registered before the handlers go in and the setup goes out, so a signal caught from then on
  // has the bytes to undo it.
  SetRestoreBytes(restore);
  const std::string setup = SetupBytes();
  SetSetupBytes(setup);
  SetExitHook(&CloseAtExit);
  InstallTerminalSignals();
  WriteAll(outFd, setup);
  open = true;
  return true;
}

bool SessionOpen() { return open; }
int SessionInFd() { return inFd; }
int SessionOutFd() { return outFd; }

void CursorReportAsked() { ++unanswered; }
void CursorReportAnswered() {
  if (unanswered > 0) --unanswered;
}

void DrainUntilCursorReport(int fd, int timeoutMs, int reports) {
  const auto deadline = static_cast<long>(MonotonicMs()) + timeoutMs;
  CursorReportScanner report;
  char buf[256];
  for (;;) {
    // Taken anew on each pass, so steady input cannot stretch the wait past the deadline.
    const long left = deadline - static_cast<long>(MonotonicMs());
    if (left <= 0) return;
    pollfd p{fd, POLLIN, 0};
    const int rc = poll(&p, 1, static_cast<int>(left));
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL))) return;
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    std::string_view piece(buf, static_cast<std::size_t>(n));
    // One read may hold several answers: the rest after each is fed again until the count is
    // reached.
    for (std::size_t at; (at = report.Feed(piece)) != std::string_view::npos; piece.remove_prefix(at))
      if (--reports <= 0) return;
  }
}

void CloseSession(std::string_view lastWordsCp437) {
  if (open) {
    // Cleared first, so a nested or later call skips the teardown.
    open = false;
    // Mouse off first, then wait for whatever the terminal still had on its
    // way (a report of the last movement) so it does not reach the shell.
    std::string off(kMouseOffBytes);
    off += "\x1b[6n";
    WriteAll(outFd, off);
    // One more for the request just sent: with a probe still unanswered, two answers are awaited.
    if (RawModeActive()) DrainUntilCursorReport(inFd, 200, unanswered + 1);
    unanswered = 0;
    // Mouse off has gone out already, so the shorter bytes do; setting them also arms the restore
    // that follows.
    SetRestoreBytes(ScreenRestore());
    RestoreTerminalNow();
    RemoveTerminalSignals();
  }
  if (lastWordsCp437.empty() || outFd < 0) return;
  WriteAll(outFd, opts.charset != nullptr ? opts.charset->ToTerminal(lastWordsCp437) : Cp437ToUtf8(lastWordsCp437, true));
}

}  // namespace zor::platform::terminal
