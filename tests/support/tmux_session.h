// A program in a real terminal for tests: a detached tmux session of its own
// (private socket), driven with send-keys and read back with capture-pane.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace zor::testing {

inline bool HaveTmux() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

// Single quotes for sh.
inline std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs a command through sh and returns what it printed (stdout and stderr).
inline std::string RunShell(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  pclose(pipe);
  return out;
}

inline std::string TrimLineEnd(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// A copy of the build's run directory in a fresh temporary directory, so that a
// test never writes data files into the directory `make run` uses.
class RunDirCopy {
 public:
  explicit RunDirCopy(const std::filesystem::path& runDir) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zor-run-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    std::error_code ec;
    std::filesystem::copy(runDir, path_, std::filesystem::copy_options::recursive, ec);
  }
  ~RunDirCopy() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  RunDirCopy(const RunDirCopy&) = delete;
  RunDirCopy& operator=(const RunDirCopy&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class TmuxSession {
 public:
  // Starts `command` (run by sh in `dir`) in a cols × rows pane; the pane stays
  // after the program ends so that its exit status and last screen can be read.
  TmuxSession(const std::string& command, const std::filesystem::path& dir, int cols = 80, int rows = 25) {
    static std::atomic<int> counter{0};
    socket_ = "zor-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    // remain-on-exit is set before the session starts, so that even a program
    // that ends at once leaves its pane (and the server) behind.
    Cmd("-f /dev/null start-server \\; set-option -g remain-on-exit on \\; new-session -d -x " +
        std::to_string(cols) + " -y " + std::to_string(rows) + " -s t " +
        ShellQuote("cd " + ShellQuote(dir.string()) + " && exec " + command));
  }
  ~TmuxSession() { Cmd("kill-server"); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  std::string Cmd(const std::string& args) {
    return RunShell("LANG=C.UTF-8 LC_ALL=C.UTF-8 tmux -u -L " + socket_ + " " + args);
  }
  std::string Screen() { return Cmd("capture-pane -p -t t"); }
  // Key names as tmux knows them ("Enter", "M-p", "F1", "Down").
  void Keys(const std::string& keys) { Cmd("send-keys -t t " + keys); }
  // Literal text, typed as it stands.
  void Type(const std::string& text) { Cmd("send-keys -t t -l -- " + ShellQuote(text)); }
  void Resize(int cols, int rows) {
    Cmd("resize-window -t t -x " + std::to_string(cols) + " -y " + std::to_string(rows));
  }
  std::string Format(const std::string& format) {
    return TrimLineEnd(Cmd("display-message -p -t t " + ShellQuote(format)));
  }
  int Pid() { return std::atoi(Format("#{pane_pid}").c_str()); }
  bool Dead() { return Format("#{pane_dead}") == "1"; }
  int ExitStatus() { return std::atoi(Format("#{pane_dead_status}").c_str()); }

  // Waits (up to 10 s) until the screen shows, or no longer shows, the text.
  bool WaitFor(const std::string& text, bool present = true) {
    return WaitUntil([&] { return (Screen().find(text) != std::string::npos) == present; });
  }
  bool WaitDead() {
    return WaitUntil([&] { return Dead(); });
  }
  template <typename Condition>
  bool WaitUntil(Condition condition) {
    for (int i = 0; i < 400; ++i) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }

 private:
  std::string socket_;
};

}  // namespace zor::testing
