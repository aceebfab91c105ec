#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/terminal/raw_mode.h"
#include "platform/tone/tone_output.h"

namespace zor::platform::terminal {
namespace {

struct Bytes {
  std::array<char, 256> data{};
  volatile sig_atomic_t size = 0;
};
Bytes restoreBytes;
Bytes setupBytes;
volatile sig_atomic_t armed = 0;  // restore bytes not yet written
volatile sig_atomic_t installed = 0;
bool atexitDone = false;
void (*exitHook)() = nullptr;
int pipeFds[2] = {-1, -1};

// Every signal whose default action ends the process (the real-time ones
// come on top); SIGKILL cannot be caught, SIGXFSZ is ignored instead (a
// write past the file-size limit then fails with EFBIG and is reported).
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                  SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS};

template <typename Action>
void ForEachEndingSignal(Action action) {
  for (int sig : kEndingSignals) action(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) action(sig);
}

void Copy(Bytes& to, std::string_view from) {
  to.size = 0;
  const std::size_t n = std::min(from.size(), to.data.size());
  std::memcpy(to.data.data(), from.data(), n);
  to.size = static_cast<sig_atomic_t>(n);
}

int OutputFd() { return isatty(STDOUT_FILENO) ? STDOUT_FILENO : RawModeFd(); }

void WriteAll(int fd, const char* p, std::size_t n) {
  if (fd < 0) return;
  while (n > 0) {
    const ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void Notify(char what) {
  if (pipeFds[1] < 0) return;
  const int savedErrno = errno;
  [[maybe_unused]] const ssize_t w = write(pipeFds[1], &what, 1);
  errno = savedErrno;
}

void OnEndingSignal(int sig) {
  RestoreTerminalNow();
  tone::ToneStopFromSignal();
  // SA_RESETHAND put the default action back; let it happen. Where it does
  // not end the process (the first process of a PID namespace ignores it),
  // end as the signal would have.
  raise(sig);
  _exit(128 + sig);
}

// A process group whose parent is outside the session (a program started as
// a pane's or a window's own command) is orphaned, and the kernel discards
// stops sent to it: giving up the terminal would only leave the program
// running on a screen it no longer controls.
bool StopCanHappen() {
  const pid_t parent = getppid();
  return getsid(parent) == getsid(0) && getpgid(parent) != getpgrp();
}

void OnStop(int) {
  if (!StopCanHappen()) return;
  const int savedErrno = errno;
  RestoreTerminalNow();
  tone::ToneStopFromSignal();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction mine {};
  sigaction(SIGTSTP, &dfl, &mine);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);
  // Continued.
  sigaction(SIGTSTP, &mine, nullptr);
  errno = savedErrno;
}

// After our own stop and after SIGSTOP alike (which no handler sees, and
// after which the shell has put the terminal back into its own modes): raw
// mode and the screen setup again; the program redraws on the notice.
void OnContinue(int) {
  const int savedErrno = errno;
  if (ReapplyRawMode()) {
    WriteAll(OutputFd(), setupBytes.data.data(), static_cast<std::size_t>(setupBytes.size));
    armed = 1;
  }
  Notify('c');
  errno = savedErrno;
}

void OnResize(int) { Notify('w'); }

void AtExit() {
  if (!installed) return;
  tone::ToneStopFromSignal();  // a speaker tone would outlive the process
  if (exitHook != nullptr) exitHook();
  RestoreTerminalNow();
}

void Handle(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  sigaction(sig, &sa, nullptr);
}

// A stack of its own for the handlers, so that a program that overran its
// stack still gets its terminal back.
void UseAlternateStack() {
  alignas(16) static char stack[64 * 1024];
  stack_t current {};
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;  // one is set
  stack_t ss {};
  ss.ss_sp = stack;
  ss.ss_size = sizeof stack;
  sigaltstack(&ss, nullptr);
}

void MakePipe() {
  if (pipeFds[0] >= 0) return;
  if (pipe(pipeFds) != 0) {
    pipeFds[0] = pipeFds[1] = -1;
    return;
  }
  for (int fd : pipeFds) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
}

}  // namespace

void InstallTerminalSignals() {
  MakePipe();
  if (!atexitDone) {
    std::atexit(AtExit);
    atexitDone = true;
  }
  UseAlternateStack();
  ForEachEndingSignal([](int sig) { Handle(sig, OnEndingSignal, SA_RESETHAND | SA_NODEFER | SA_ONSTACK); });
  signal(SIGXFSZ, SIG_IGN);
  Handle(SIGTSTP, OnStop, SA_RESTART);
  Handle(SIGCONT, OnContinue, SA_RESTART);
  Handle(SIGWINCH, OnResize, SA_RESTART);
  armed = 1;
  installed = 1;
}

void RemoveTerminalSignals() {
  installed = 0;
  ForEachEndingSignal([](int sig) { Handle(sig, SIG_DFL, 0); });
  Handle(SIGTSTP, SIG_DFL, 0);
  Handle(SIGCONT, SIG_DFL, 0);
  Handle(SIGWINCH, SIG_DFL, 0);
}

void SetRestoreBytes(std::string_view bytes) {
  Copy(restoreBytes, bytes);
  armed = 1;
}

void SetSetupBytes(std::string_view bytes) { Copy(setupBytes, bytes); }

void SetExitHook(void (*hook)()) { exitHook = hook; }

int WakeFd() { return pipeFds[0]; }

SignalEvents TakeSignalEvents() {
  SignalEvents events;
  if (pipeFds[0] < 0) return events;
  char buf[64];
  for (;;) {
    const ssize_t n = read(pipeFds[0], buf, sizeof buf);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] == 'w') events.resized = true;
      if (buf[i] == 'c') events.continued = true;
    }
  }
  return events;
}

void RestoreTerminalNow() {
  const int savedErrno = errno;
  if (armed) {
    armed = 0;
    WriteAll(OutputFd(), restoreBytes.data.data(), static_cast<std::size_t>(restoreBytes.size));
  }
  LeaveRawMode();
  errno = savedErrno;
}

}  // namespace zor::platform::terminal
