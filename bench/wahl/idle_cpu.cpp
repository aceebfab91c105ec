// CPU time that wahl uses while it waits for a key: 10 s at the prompt in a
// pseudo-terminal, and 10 s with a script's pipe that stays silent.
// Target: below 0.5 % of one core.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr int kIdleSeconds = 10;

// utime + stime of a running process, in seconds.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string f;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15; ++i) {
    fields >> f;
    if (i == 14) utime = std::stoull(f);
    if (i == 15) stime = std::stoull(f);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Reads from fd until the prompt has come (the program is then waiting).
bool WaitForPrompt(int fd) {
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (seen.find(")? ") == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[256];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

struct Figures {
  double idlePercent = -1;   // during the idle window, from /proc
  double wholeCpuMs = -1;    // the whole run incl. start and the accepted key, from wait4
  int exitCode = -1;
};

Figures Finish(pid_t pid, double before, std::chrono::steady_clock::time_point start, int keyFd) {
  Figures fig;
  const double after = ProcessCpuSeconds(pid);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fig.idlePercent = 100.0 * (after - before) / wall;
  if (write(keyFd, "a", 1) != 1) kill(pid, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  fig.wholeCpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                   (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
  fig.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return fig;
}

// Waits for the prompt on promptFd, lets wahl wait for kIdleSeconds, then
// answers on keyFd.
Figures Measure(pid_t pid, int promptFd, int keyFd) {
  if (!WaitForPrompt(promptFd)) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return {};
  }
  const double before = ProcessCpuSeconds(pid);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
  return Finish(pid, before, start, keyFd);
}

Figures InPty() {
  int master = -1;
  winsize size{25, 80, 0, 0};
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return {};
  if (pid == 0) {
    execl(ZOR_WAHL_BINARY, ZOR_WAHL_BINARY, "abc", static_cast<char*>(nullptr));
    _exit(127);
  }
  Figures fig = Measure(pid, master, master);
  close(master);
  return fig;
}

Figures InPipe() {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    execl(ZOR_WAHL_BINARY, ZOR_WAHL_BINARY, "abc", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  Figures fig = Measure(pid, out[0], in[1]);
  close(in[1]);
  close(out[0]);
  return fig;
}

bool Report(const char* how, const Figures& fig) {
  if (fig.idlePercent < 0) {
    std::printf("wahl idle CPU (%s): could not be measured\n", how);
    return false;
  }
  // /proc counts in clock ticks (10 ms); the whole run from wait4 in
  // microseconds, start and accepted key included, is the finer upper bound.
  const double bound = fig.wholeCpuMs / (kIdleSeconds * 10.0);
  std::printf("wahl idle CPU (%s, %d s): %.3f %% of one core by /proc, at most %.3f %% by the whole run's "
              "%.1f ms CPU (target < 0.5 %%); exit code %d\n",
              how, kIdleSeconds, fig.idlePercent, bound, fig.wholeCpuMs, fig.exitCode);
  return fig.idlePercent < 0.5 && fig.exitCode == 1;
}

}  // namespace

int main() {
  const bool pty = Report("terminal", InPty());
  const bool pipe = Report("pipe", InPipe());
  return pty && pipe ? 0 : 1;
}
