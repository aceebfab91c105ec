// A key's way through a real pseudo-terminal: the bench writes the key's
// bytes, a full-screen program on the terminal backend decodes it, changes
// a cell and flushes; the time until the new cell's bytes arrive is taken,
// kernel and wake-up from the idle wait included.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/terminal/run.h"

namespace {

int Echo() {
  using namespace zor::platform;
  SetTextWindow(1, 1, 81, 25);
  GotoXY(1, 1);
  WriteText("bereit");
  GotoXY(81, 25);
  for (;;) {
    const std::uint8_t ch = ReadKey();
    if (ch == 'q') return 0;
    WriteCell(40, 12, Cell{ch, 0x1F});
  }
}

bool ReadUntil(int fd, std::string& seen, const std::string& what, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (seen.find(what) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

int main() {
  int master = -1;
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 25;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) {
    std::printf("key round trip: skipped (no pseudo-terminal)\n");
    return 0;
  }
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    _exit(zor::platform::terminal::RunFullScreen(Echo));
  }
  std::string seen;
  if (!ReadUntil(master, seen, "bereit", 3000)) {
    std::printf("key round trip: the program did not start\n");
    return 1;
  }
  std::vector<double> us;
  const char keys[] = "ab";
  for (int i = 0; i < 300; ++i) {
    // Let the program settle into its idle wait first.
    usleep(i % 2 ? 3000 : 12000);
    const char key = keys[i % 2];
    seen.clear();
    const auto t0 = std::chrono::steady_clock::now();
    if (write(master, &key, 1) != 1) break;
    if (!ReadUntil(master, seen, std::string(1, key), 1000)) break;
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  if (write(master, "q", 1) == 1) {
    // Answer the cursor report asked for at the end, so it ends at once.
    ReadUntil(master, seen, "\x1b[6n", 1000);
    [[maybe_unused]] const ssize_t w = write(master, "\x1b[1;1R", 6);
  }
  waitpid(pid, nullptr, 0);
  if (us.empty()) {
    std::printf("key round trip: no answer\n");
    return 1;
  }
  std::sort(us.begin(), us.end());
  std::printf("key round trip through a pty (write key → new cell read back), %zu keys: median %.0f us, 95%% %.0f us, max %.0f us\n",
              us.size(), us[us.size() / 2], us[us.size() * 95 / 100], us.back());
  return 0;
}
