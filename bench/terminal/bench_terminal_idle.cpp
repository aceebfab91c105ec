// CPU used by a full-screen program that waits for a key on the terminal
// backend (as every menu does) for 10 s, in a real terminal (tmux).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/terminal/run.h"

namespace {

// Forks, looks the program up on PATH and blocks until it ends. The result is its exit code, 127
// when exec fails, or -1 after death by a signal, so any nonzero answer to "tmux -V" makes main
// skip the measurement.
int Run(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    // Cleared in the child only, so that a bench started inside tmux does not hand its own session
    // on to the new client.
    unsetenv("TMUX");
    execvp(argv[0], argv.data());
    // _exit leaves the stdio buffers copied from the parent unflushed; exit could print pending
    // output twice.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// CPU time of a process in seconds (scheduler statistics, nanoseconds;
// else utime + stime in clock ticks), −1 if it is gone.
double CpuSeconds(int pid) {
  std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
  long long ns = -1;
  if (sched >> ns) return static_cast<double>(ns) / 1e9;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name stands in parentheses and may itself hold blanks or ')', so fields are
  // counted from the last one. Skipping ") " makes the state, field 3, the first one read.
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(stat.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Runs inside the tmux pane. The process is a child of the tmux server, so the bench cannot learn
// its pid from fork and reads it from this file.
int Waiter(const char* pidFile) {
  if (FILE* f = std::fopen(pidFile, "w")) {
    std::fprintf(f, "%d\n", static_cast<int>(getpid()));
    std::fclose(f);
  }
  return zor::platform::terminal::RunFullScreen([] {
    using namespace zor::platform;
    GotoXY(1, 1);
    WriteText("Warte auf eine Taste ...");
    while (ReadKey() != 'q') {
    }
    return 0;
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--wait") return Waiter(argv[2]);
  if (Run({"tmux", "-V"}) != 0) {
    std::printf("idle CPU: skipped (no tmux)\n");
    return 0;
  }
  char dir[] = "/tmp/zor-bench-idle-XXXXXX";
  if (mkdtemp(dir) == nullptr) return 1;
  const std::string pidFile = std::string(dir) + "/pid";
  // A socket name of its own gives a separate tmux server, so kill-server below cannot end the
  // user's sessions.
  const std::string socket = "zor-bench-idle-" + std::to_string(getpid());
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return 1;
  // readlink writes no terminating zero, hence the byte kept free above.
  self[n] = 0;
  Run({"tmux", "-L", socket, "-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", self, "--wait", pidFile});
  int pid = 0;
  // Polls for at most 500 × 10 ms = 5 s; a file that is missing or still empty leaves pid at 0 and
  // the loop goes on.
  for (int i = 0; i < 500 && pid == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(pidFile);
    in >> pid;
  }
  if (pid == 0) {
    std::printf("idle CPU: the waiting program did not start\n");
    Run({"tmux", "-L", socket, "kill-server"});
    return 1;
  }
  // Keeps the start-up work out of the first reading.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const double before = CpuSeconds(pid);
  const auto t0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(10));
  const double after = CpuSeconds(pid);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  Run({"tmux", "-L", socket, "send-keys", "q"});
  // Gives the program time to act on the q before its server is killed.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Run({"tmux", "-L", socket, "kill-server"});
  unlink(pidFile.c_str());
  rmdir(dir);
  const double cpu = after - before;
  // For example, 0.02 s of CPU over 10 s of wall time prints as 0.20 %.
  std::printf("idle CPU of a program waiting for a key for %.1f s: %.4f s = %.2f %% of one core (target below 0.5 %%)\n",
              seconds, cpu, 100.0 * cpu / seconds);
  return 0;
}
