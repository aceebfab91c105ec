/*
 * Switches a terminal descriptor between its saved termios settings and a raw copy derived from
 * them. Both copies live in file-level state, with flags a signal handler can read and write.
 * Entering must come first, since leaving and reapplying merely write back what it stored.
 */
#include "platform/terminal/raw_mode.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/terminal/terminal_signals.h"

namespace zor::platform::terminal {
namespace {

struct termios saved;
struct termios raw;
volatile sig_atomic_t haveSaved = 0;
volatile sig_atomic_t active = 0;
volatile sig_atomic_t rawFd = -1;

int SetAttr(int fd, const struct termios& t) {
  int rc;
  do {
    rc = tcsetattr(fd, TCSANOW, &t);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

}  // namespace

bool EnterRawMode(int fd, bool keepSignals) {
  if (!isatty(fd)) return false;
  // A repeated entry on the same descriptor keeps the first copy, or raw settings could be saved
  // as the ones to restore.
  if (!haveSaved || rawFd != fd) {
    if (tcgetattr(fd, &saved) != 0) return false;
    haveSaved = 1;
  }
  raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  if (!keepSignals) raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // With both at 0, read() returns at once, with 0 bytes when no key waits.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (SetAttr(fd, raw) != 0) return false;
  rawFd = fd;
  active = 1;
  return true;
}

void LeaveRawMode() {
  if (!active) return;
  // A signal handler may run between a failed call and its errno check, so errno is preserved.
  const int savedErrno = errno;
  SetAttr(rawFd, saved);
  active = 0;
  errno = savedErrno;
}

bool ReapplyRawMode() {
  if (!haveSaved || rawFd < 0) return false;
  const int savedErrno = errno;
  const bool ok = SetAttr(rawFd, raw) == 0;
  if (ok) active = 1;
  errno = savedErrno;
  return ok;
}

bool RawModeActive() { return active != 0; }
int RawModeFd() { return rawFd; }

void InstallRawModeGuards() { InstallTerminalSignals(); }

}  // namespace zor::platform::terminal
