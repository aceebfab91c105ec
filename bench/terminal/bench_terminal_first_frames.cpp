// Bytes from the start of a program until its first screen stands, against
// dialog drawing its message box and its menu, on the same pseudo terminal
// (80×25, TERM=xterm-256color). Behind the terminal sits libvterm, a real
// emulator that answers what the programs ask (cursor position, device
// attributes) and repeats characters with REP, as xterm does; and the same
// emulator with REP taken out of what it is sent, as tmux treats a repeated
// ░ (the terminal without REP). The goal is fewer bytes than dialog's for
// both screens on both terminals; a miss is the exit status.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class Session {
 public:
  Session(const std::vector<std::string>& argv, const std::string& cwd, bool repeats = true)
      : vt_(vterm_new(25, 80)), repeats_(repeats) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    pid_ = forkpty(&fd_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      if (chdir(cwd.c_str()) != 0) _exit(127);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
  }
  ~Session() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      // Keep answering while it ends (its last cursor report).
      const auto end = Clock::now() + std::chrono::seconds(2);
      while (waitpid(pid_, nullptr, WNOHANG) == 0 && Clock::now() < end) Pump(20);
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
    vterm_free(vt_);
  }
  bool Started() const { return pid_ > 0; }

  // Bytes read until every marker is on the screen and the program has been
  // quiet for a while; -1 if the markers never came.
  long BytesUntil(const std::vector<std::string>& markers) {
    const long before = bytes_;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
      if (Pump(300) == 0 && Shows(markers)) return bytes_ - before;
    }
    return -1;
  }
  void Type(const std::string& keys) { [[maybe_unused]] const ssize_t w = write(fd_, keys.data(), keys.size()); }

 private:
  // Reads for up to ms; what the emulator answers goes back. Bytes read.
  long Pump(int ms) {
    long got = 0;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0) return got;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char buf[8192];
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) return got;
      got += n;
      bytes_ += n;
      std::string seen(buf, static_cast<std::size_t>(n));
      if (!repeats_) seen = WithoutRepeats(seen);
      vterm_input_write(vt_, seen.data(), seen.size());
      char answer[256];
      while (const std::size_t a = vterm_output_read(vt_, answer, sizeof answer)) {
        [[maybe_unused]] const ssize_t w = write(fd_, answer, a);
      }
    }
  }
  bool Shows(const std::vector<std::string>& markers) const {
    std::string text;
    for (int row = 0; row < 25; ++row) {
      char line[80 * 4 + 1];
      const VTermRect rect{row, row + 1, 0, 80};
      const std::size_t n = vterm_screen_get_text(screen_, line, sizeof line - 1, rect);
      text.append(line, n);
      text += '\n';
    }
    for (const auto& m : markers)
      if (text.find(m) == std::string::npos) return false;
    return true;
  }

  // ESC [ n b dropped (a piece cut in two between reads is rare enough).
  static std::string WithoutRepeats(const std::string& in) {
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
      if (in[i] == '\x1b' && i + 1 < in.size() && in[i + 1] == '[') {
        std::size_t j = i + 2;
        while (j < in.size() && in[j] >= '0' && in[j] <= '9') ++j;
        if (j < in.size() && in[j] == 'b') {
          i = j;
          continue;
        }
      }
      out += in[i];
    }
    return out;
  }

  VTerm* vt_;
  bool repeats_ = true;
  VTermScreen* screen_;
  int fd_ = -1;
  pid_t pid_ = -1;
  long bytes_ = 0;
};

void Report(const char* who, const char* what, long bytes) {
  if (bytes < 0) std::printf("%-30s %-40s  did not appear\n", who, what);
  else std::printf("%-30s %-40s %6ld bytes\n", who, what, bytes);
}

}  // namespace

int main() {
  // A private copy of the run directory: the program writes its log there.
  char scratch[] = "/tmp/zor-first-frames-XXXXXX";
  if (mkdtemp(scratch) == nullptr) return 1;
  const std::string run = std::string(scratch) + "/run";
  if (std::system(("cp -r '" ZOR_RUN_DIR "' '" + run + "'").c_str()) != 0) {
    std::printf("first frames: %s missing, skipped\n", ZOR_RUN_DIR);
    return 0;
  }
  std::printf("Bytes until the first screen stands (80x25, TERM=xterm-256color, libvterm behind the pty)\n");
  long about[2] = {-1, -1}, startToMenu[2] = {-1, -1};
  for (const bool repeats : {true, false}) {
    Session analyse({"./analyse"}, run, repeats);
    if (!analyse.Started()) return 1;
    const char* who = repeats ? "analyse" : "analyse, no REP";
    about[!repeats] = analyse.BytesUntil({"Bytes frei", "Okay", "PERS\xc3\x96NLICHKEITSANALYSE"});
    Report(who, "start to the About box", about[!repeats]);
    analyse.Type("\r");
    const long toMenu = analyse.BytesUntil({"Programm  Test  Statistik", "Hauptmen\xc3\xbc"});
    Report(who, "About box to the main menu", toMenu);
    startToMenu[!repeats] = about[!repeats] < 0 || toMenu < 0 ? -1 : about[!repeats] + toMenu;
    Report(who, "start to the main menu", startToMenu[!repeats]);
  }
  bool met = true;
  if (access("/usr/bin/dialog", X_OK) != 0) {
    std::printf("dialog not installed (scripts/setup.sh bench): no comparison\n");
  } else {
    Session box({"dialog", "--msgbox", "PERS\xc3\x96NLICHKEITSANALYSE V1.01 - Dr\xc3\xbc" "cken Sie die Eingabetaste", "19", "71"}, run);
    const long boxBytes = box.BytesUntil({"OK", "Eingabetaste"});
    Report("dialog --msgbox", "start to the message box", boxBytes);
    Session menu({"dialog", "--backtitle", "Programm  Test  Statistik  Optionen  Hilfe", "--menu",
                  "Mit Pfeiltasten und Eingabetaste einen Hauptmen\xc3\xbcpunkt w\xc3\xa4hlen.", "20", "60", "5", "1",
                  "Programm", "2", "Test", "3", "Statistik", "4", "Optionen", "5", "Hilfe"},
                 run);
    const long menuBytes = menu.BytesUntil({"Optionen", "Hilfe", "Cancel"});
    Report("dialog --backtitle --menu", "start to the menu", menuBytes);
    for (int t = 0; t < 2; ++t) {
      const char* where = t == 0 ? "with REP" : "without REP";
      const bool boxOk = about[t] >= 0 && about[t] < boxBytes, menuOk = startToMenu[t] >= 0 && startToMenu[t] < menuBytes;
      std::printf("%-12s About box / dialog's box %.2f, start to menu / dialog's menu %.2f (goal below 1) %s\n", where,
                  static_cast<double>(about[t]) / static_cast<double>(boxBytes),
                  static_cast<double>(startToMenu[t]) / static_cast<double>(menuBytes), boxOk && menuOk ? "ok" : "MISSED");
      met = met && boxOk && menuOk;
    }
  }
  std::system(("rm -rf '" + std::string(scratch) + "'").c_str());
  return met ? 0 : 1;
}
