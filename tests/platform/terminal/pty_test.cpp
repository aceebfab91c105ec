// The probe on a pseudo-terminal that the test plays itself: it sees every
// byte the program sends and decides what the "terminal" answers, so the
// order of the shutdown and the draining of late input can be checked.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

class ProbeOnPty : public ::testing::Test {
 protected:
  virtual const char* TerminalType() const { return "xterm-256color"; }
  // Started as a shell with job control starts a command: in a process group
  // of its own below a session leader, so that a stop really stops it.
  virtual bool UnderJobControl() const { return false; }
  virtual int Rows() const { return 25; }
  // What the probe shows once it is up.
  virtual const char* ReadyText() const { return "Probe bereit"; }
  // Signals blocked when the probe starts (inherited across exec).
  virtual std::vector<int> BlockedSignals() const { return {}; }
  // A command the probe is started under, e.g. {"unshare", "--pid", "--fork"}.
  virtual std::vector<std::string> StartedUnder() const { return {}; }
  void SetUp() override {
    int pidPipe[2];
    ASSERT_EQ(pipe(pidPipe), 0);
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = static_cast<unsigned short>(Rows());
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &ws), 0);
    ASSERT_EQ(tcgetattr(slave_, &before_), 0);
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      dup2(slave_, 0);
      dup2(slave_, 1);
      dup2(slave_, 2);
      close(master_);
      setenv("TERM", TerminalType(), 1);
      unsetenv("COLORTERM");
      close(pidPipe[0]);
      if (UnderJobControl()) {
        const pid_t job = fork();
        if (job == 0) {
          setpgid(0, 0);
          execl(ZOR_TERMINAL_PROBE, ZOR_TERMINAL_PROBE, static_cast<char*>(nullptr));
          _exit(127);
        }
        setpgid(job, job);
        signal(SIGTTOU, SIG_IGN);
        tcsetpgrp(0, job);
        [[maybe_unused]] const ssize_t w = write(pidPipe[1], &job, sizeof job);
        close(pidPipe[1]);
        int status = 0;
        while (waitpid(job, &status, WUNTRACED) == job && WIFSTOPPED(status)) {
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
      }
      const pid_t self = getpid();
      [[maybe_unused]] const ssize_t w = write(pidPipe[1], &self, sizeof self);
      close(pidPipe[1]);
      sigset_t blocked;
      sigemptyset(&blocked);
      for (int sig : BlockedSignals()) sigaddset(&blocked, sig);
      sigprocmask(SIG_BLOCK, &blocked, nullptr);
      std::vector<std::string> command = StartedUnder();
      command.emplace_back(ZOR_TERMINAL_PROBE);
      std::vector<char*> argv;
      for (std::string& word : command) argv.push_back(word.data());
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    close(pidPipe[1]);
    ASSERT_EQ(read(pidPipe[0], &probe_, sizeof probe_), static_cast<ssize_t>(sizeof probe_));
    close(pidPipe[0]);
    ASSERT_TRUE(ReadUntil(ReadyText())) << output_;
  }
  void TearDown() override {
    if (child_ > 0 && !reaped_) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }

  // Takes what the program sent within ms milliseconds; false at the end.
  bool ReadFor(int ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return true;
    char buf[4096];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    output_.append(buf, static_cast<std::size_t>(n));
    return true;
  }
  // Reads what the program sends until the text appears (a few seconds at
  // most, so a broken program cannot hang the test).
  bool ReadUntil(const std::string& text, std::size_t from = 0) {
    for (int i = 0; i < 1000 && output_.find(text, from) == std::string::npos; ++i)
      if (!ReadFor(10)) break;
    return output_.find(text, from) != std::string::npos;
  }
  // The probe's way out: "q", its cursor-position question at exit answered,
  // and the exit status 3 it ends with.
  void QuitAnsweringTheDrain() {
    Send("q");
    ASSERT_TRUE(ReadUntil("\x1b[6n", output_.size()));
    Send("\x1b[1;1R");
    EXPECT_EQ(Wait(), 3);
  }
  void Send(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  int Wait() {
    int status = 0;
    // Keep reading so the program never blocks on a full terminal.
    for (int i = 0; i < 1500; ++i) {
      if (waitpid(child_, &status, WNOHANG) == child_) {
        reaped_ = true;
        while (ReadFor(0) && output_.size() != last_) last_ = output_.size();
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      ReadFor(10);
    }
    return -1;
  }
  // Bytes still waiting on the terminal's input side, as the shell would get them.
  std::string LeftForTheShell() {
    termios raw = before_;
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(slave_, TCSANOW, &raw);
    std::string left;
    char buf[256];
    ssize_t n;
    while ((n = read(slave_, buf, sizeof buf)) > 0) left.append(buf, static_cast<std::size_t>(n));
    return left;
  }
  // True once the process is really stopped: a shell continues a job only
  // after it has seen it stop, and so must the test.
  static bool StoppedWithin10s(pid_t pid) {
    for (int i = 0; i < 1000; ++i) {
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string line;
      std::getline(stat, line);
      const auto close = line.rfind(')');
      if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T') return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  bool SameSettings() {
    termios now{};
    tcgetattr(slave_, &now);
    return now.c_iflag == before_.c_iflag && now.c_oflag == before_.c_oflag && now.c_lflag == before_.c_lflag &&
           now.c_cflag == before_.c_cflag;
  }

  int master_ = -1;
  int slave_ = -1;
  termios before_{};
  pid_t child_ = -1;
  pid_t probe_ = -1;  // the probe itself (child_ or, under job control, its job)
  bool reaped_ = false;
  std::string output_;
  std::size_t last_ = 0;
};

TEST_F(ProbeOnPty, MouseOffFirstThenLateReportsAreDrained) {
  const std::size_t start = output_.size();
  Send("q");
  ASSERT_TRUE(ReadUntil("\x1b[6n")) << "no cursor report asked for";
  // The terminal still had a drag report on its way, then answers.
  Send("\x1b[<32;10;10M\x1b[<0;10;10m\x1b[25;1R");
  EXPECT_EQ(Wait(), 3);
  const std::string shutdown = output_.substr(start);
  const auto mouseOff = shutdown.find("\x1b[?1002l");
  const auto ask = shutdown.find("\x1b[6n");
  const auto leave = shutdown.find("\x1b[?1049l");
  ASSERT_NE(mouseOff, std::string::npos);
  ASSERT_NE(leave, std::string::npos);
  EXPECT_LT(mouseOff, ask);
  EXPECT_LT(ask, leave);
  EXPECT_EQ(LeftForTheShell(), "") << "stray input reached the shell";
}

// The terminal is asked once whether it repeats ░ (one ░, one repeat, then
// the cursor position); only a cursor two columns on turns repeating on, and
// an answer that comes after the first frame still counts.
TEST_F(ProbeOnPty, RepeatsRunsOnlyWhereTheTerminalSaysItRepeats) {
  const std::string probe = "\x1b[5;10H\xe2\x96\x91\x1b[b\x1b[6n";
  ASSERT_NE(output_.find(probe), std::string::npos) << "no repeat probe";
  EXPECT_LT(output_.find(probe), output_.find("Probe bereit"));
  Send("\x1b[5;11R");  // it did not repeat
  Send("r");
  ASSERT_TRUE(ReadUntil("Taste 114"));
  const std::string after = output_.substr(output_.find(probe) + probe.size());
  EXPECT_FALSE(std::regex_search(after, std::regex("\x1b\\[[0-9]*b"))) << "repeated";
  EXPECT_NE(output_.find("\xe2\x96\x91\xe2\x96\x91\xe2\x96\x91"), std::string::npos);
}

TEST_F(ProbeOnPty, RepeatsRunsWhereTheTerminalRepeats) {
  Send("\x1b[5;12R");
  Send("r");
  ASSERT_TRUE(ReadUntil("Taste 114"));
  EXPECT_NE(output_.find("\xe2\x96\x91\x1b[59b"), std::string::npos) << "60 ░ not sent as one and 59 repeats";
  // The answer was read by the program, so nothing of it is left over.
  Send("q");
  ASSERT_TRUE(ReadUntil("\x1b[6n", output_.size()));
  Send("\x1b[25;1R");
  EXPECT_EQ(Wait(), 3);
  EXPECT_EQ(LeftForTheShell(), "");
}

TEST_F(ProbeOnPty, EndsWithoutAnAnswerToo) {
  Send("q");
  EXPECT_EQ(Wait(), 3);  // the drain gives up after a short while
  EXPECT_TRUE(SameSettings());
}

TEST_F(ProbeOnPty, LastWordsComeAfterTheAlternateScreenAsUtf8) {
  Send("x");
  ASSERT_TRUE(ReadUntil("\x1b[6n"));
  Send("\x1b[1;1R");
  EXPECT_EQ(Wait(), 5);
  const auto leave = output_.rfind("\x1b[?1049l");
  const auto words = output_.find("Letzte Worte: Größe");
  ASSERT_NE(leave, std::string::npos);
  ASSERT_NE(words, std::string::npos);
  EXPECT_LT(leave, words);
  EXPECT_TRUE(SameSettings());
}

TEST_F(ProbeOnPty, SetsRawModeWhileRunning) {
  termios now{};
  ASSERT_EQ(tcgetattr(slave_, &now), 0);
  EXPECT_EQ(now.c_lflag & (ECHO | ICANON | ISIG), 0u);
  EXPECT_EQ(now.c_iflag & (ICRNL | IXON), 0u);
  QuitAnsweringTheDrain();
  EXPECT_TRUE(SameSettings());
}

// The alternate screen is emptied before it is left, so nothing of the
// program shows on the shell's screen afterwards (tmux keeps it otherwise);
// an xterm gets Alt as ESC for the session and its own setting back.
TEST_F(ProbeOnPty, ClearsTheAlternateScreenAndPutsTheAltSettingBack) {
  EXPECT_NE(output_.find("\x1b[?1036s\x1b[?1036h"), std::string::npos) << "Alt not switched to ESC";
  const std::size_t start = output_.size();
  QuitAnsweringTheDrain();
  const std::string shutdown = output_.substr(start);
  const auto clear = shutdown.find("\x1b[2J");
  const auto leave = shutdown.find("\x1b[?1049l");
  ASSERT_NE(clear, std::string::npos);
  ASSERT_NE(leave, std::string::npos);
  EXPECT_LT(clear, leave);
  EXPECT_NE(shutdown.find("\x1b[?1036r"), std::string::npos) << "Alt setting not restored";
}

// The probe runs as the leader of its own session, as a program started as
// a pane's own command does: its process group is orphaned, a stop cannot
// happen, and the terminal stays as the program set it up.
TEST_F(ProbeOnPty, StopInAnOrphanedGroupKeepsTheTerminal) {
  const std::size_t start = output_.size();
  ASSERT_EQ(kill(probe_, SIGTSTP), 0);
  EXPECT_TRUE(ReadFor(300));
  EXPECT_EQ(output_.find("\x1b[?1049l", start), std::string::npos) << "terminal given up for a stop that never came";
  termios now{};
  ASSERT_EQ(tcgetattr(slave_, &now), 0);
  EXPECT_EQ(now.c_lflag & (ECHO | ICANON), 0u) << "raw mode left";
  QuitAnsweringTheDrain();
}

// Under a shell with job control the stop does happen: the terminal is
// handed back while the program is stopped and set up again after it.
class ProbeAsAJob : public ProbeOnPty {
 protected:
  bool UnderJobControl() const override { return true; }
};

TEST_F(ProbeAsAJob, StopGivesTheTerminalBackAndContinueTakesItAgain) {
  const std::size_t start = output_.size();
  ASSERT_EQ(kill(probe_, SIGTSTP), 0);
  ASSERT_TRUE(ReadUntil("\x1b[?1049l", start)) << "terminal not handed back for the stop";
  // The terminal settings follow right after the bytes.
  bool cooked = false;
  for (int i = 0; i < 200 && !(cooked = SameSettings()); ++i) ReadFor(10);
  EXPECT_TRUE(cooked) << "cooked mode not restored while stopped";
  ASSERT_TRUE(StoppedWithin10s(probe_)) << "the stop never happened";
  ASSERT_EQ(kill(probe_, SIGCONT), 0);
  const std::size_t stopped = output_.size();
  ASSERT_TRUE(ReadUntil("\x1b[?1049h", stopped)) << output_.substr(start);
  termios now{};
  ASSERT_EQ(tcgetattr(slave_, &now), 0);
  EXPECT_EQ(now.c_lflag & (ECHO | ICANON), 0u) << "raw mode not taken again";
  QuitAnsweringTheDrain();
}

// Stopped by SIGSTOP, which no handler sees, while the shell puts the
// terminal back into its own cooked mode; continued, the program takes raw
// mode and its screen again, and a key acts at once.
TEST_F(ProbeOnPty, ContinuedAfterSigstopTakesRawModeAgainAndAKeyActs) {
  ASSERT_EQ(kill(probe_, SIGSTOP), 0);
  ASSERT_EQ(tcsetattr(slave_, TCSANOW, &before_), 0);
  const std::size_t stopped = output_.size();
  ASSERT_EQ(kill(probe_, SIGCONT), 0);
  ASSERT_TRUE(ReadUntil("\x1b[?1049h", stopped)) << "screen not set up again";
  termios now{};
  ASSERT_EQ(tcgetattr(slave_, &now), 0);
  EXPECT_EQ(now.c_lflag & (ECHO | ICANON), 0u) << "still in cooked mode";
  const std::size_t continued = output_.size();
  Send("k");
  EXPECT_TRUE(ReadUntil("Taste 107", continued)) << "the key waits for Enter";
  QuitAnsweringTheDrain();
}

// A signal whose default ends the process, though no program would list it.
TEST_F(ProbeOnPty, Sigusr1RestoresTheTerminalAsItEnds) {
  const std::size_t start = output_.size();
  ASSERT_EQ(kill(probe_, SIGUSR1), 0);
  EXPECT_EQ(Wait(), 128 + SIGUSR1);
  EXPECT_NE(output_.find("\x1b[?1049l", start), std::string::npos) << "alternate screen left on";
  EXPECT_NE(output_.find("\x1b[?1000l", start), std::string::npos) << "mouse reporting left on";
  EXPECT_TRUE(SameSettings()) << "raw mode left on";
}

// An endless control string pasted, then a key typed: the key counts.
TEST_F(ProbeOnPty, AKeyAfterAnUnterminatedLongControlStringCounts) {
  Send("\x1b]11;" + std::string(5000, 'Q'));
  // The pause of a person who types after the paste, well beyond the Esc wait.
  for (int i = 0; i < 50; ++i) {
    ReadFor(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::size_t start = output_.size();
  Send("k");
  EXPECT_TRUE(ReadUntil("Taste 107", start));
  QuitAnsweringTheDrain();
}

// Whether a process is gone (or only a zombie left for its parent).
bool Gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// The process whose parent is the given one, as /proc tells.
pid_t ChildOf(pid_t parent) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent) return static_cast<pid_t>(std::stoi(entry.path().filename().string()));
  }
  return -1;
}

// The 10 s only keep a program that spins from hanging the test run.
bool GoneWithin10s(pid_t pid) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!Gone(pid) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return Gone(pid);
}

// The terminal closes (the window, the SSH connection) where SIGHUP cannot
// end the program: it ends by itself on the hang-up.
class ProbeWithHangUpBlocked : public ProbeOnPty {
 protected:
  std::vector<int> BlockedSignals() const override { return {SIGHUP}; }
};

TEST_F(ProbeWithHangUpBlocked, EndsWhenTheTerminalCloses) {
  close(master_);
  master_ = -1;
  EXPECT_TRUE(GoneWithin10s(probe_)) << "still running after the hang-up";
}

// The first process of a PID namespace (a container's), for which a
// signal's default action does nothing.
class ProbeAsFirstProcessOfANamespace : public ProbeOnPty {
 protected:
  void SetUp() override {
    if (std::system("unshare --pid --fork true > /dev/null 2>&1") != 0)
      GTEST_SKIP() << "no PID namespaces here (unshare missing or not allowed)";
    ProbeOnPty::SetUp();
    probe_ = ChildOf(child_);
  }
  // A probe that failed must not spin on after the test.
  void TearDown() override {
    if (probe_ > 0 && probe_ != child_ && !Gone(probe_)) kill(probe_, SIGKILL);
    ProbeOnPty::TearDown();
  }
  std::vector<std::string> StartedUnder() const override { return {"unshare", "--pid", "--fork"}; }
};

TEST_F(ProbeAsFirstProcessOfANamespace, EndsWhenTheTerminalCloses) {
  const pid_t probe = probe_;
  ASSERT_NE(probe, child_);
  ASSERT_GT(probe, 0) << "the probe below unshare";
  close(master_);
  master_ = -1;
  EXPECT_TRUE(GoneWithin10s(probe)) << "still running after the hang-up";
}

TEST_F(ProbeAsFirstProcessOfANamespace, EndsOnSigtermWithTheTerminalRestored) {
  const pid_t probe = probe_;
  ASSERT_NE(probe, child_);
  ASSERT_GT(probe, 0) << "the probe below unshare";
  const std::size_t start = output_.size();
  ASSERT_EQ(kill(probe, SIGTERM), 0);
  EXPECT_TRUE(GoneWithin10s(probe)) << "SIGTERM did nothing";
  ReadFor(100);
  EXPECT_NE(output_.find("\x1b[?1049l", start), std::string::npos) << "alternate screen left on";
}

// A window one row short asks the terminal once to grow to 80×25 (the
// short dimension only), and shows the notice until it is large enough.
class ProbeOn80x24 : public ProbeOnPty {
 protected:
  int Rows() const override { return 24; }
  const char* ReadyText() const override { return "Strg+C"; }
};

TEST_F(ProbeOn80x24, AsksTheWindowToGrowInTheShortDimension) {
  EXPECT_EQ(output_.find("\x1b[8;25;80t"), output_.rfind("\x1b[8;25;80t")) << "asked more than once";
  EXPECT_NE(output_.find("\x1b[8;25;80t"), std::string::npos) << output_.substr(0, 200);
  winsize ws{};
  ws.ws_col = 120;
  ws.ws_row = 30;
  ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &ws), 0);  // the user makes it larger; it is never shrunk back
  ASSERT_TRUE(ReadUntil("Probe bereit")) << output_;
  EXPECT_EQ(output_.find("\x1b[8;25;120t"), std::string::npos);
  QuitAnsweringTheDrain();
}

TEST_F(ProbeOnPty, UsesTheDosColoursAndHidesTheCursor) {
  // Attribute 0x1F: white (bright, ANSI 97) on blue (DOS 1 → ANSI 4).
  EXPECT_NE(output_.find("97;44m"), std::string::npos) << output_.substr(0, 200);
  EXPECT_NE(output_.find("\x1b[?25l"), std::string::npos);
  EXPECT_NE(output_.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(output_.find("\x1b[?1006h"), std::string::npos);
}

// The Linux console has no alternate screen: the program's screen is
// cleared at the end, before the last words.
class ProbeOnLinuxConsole : public ProbeOnPty {
 protected:
  const char* TerminalType() const override { return "linux"; }
};

TEST_F(ProbeOnLinuxConsole, ClearsTheScreenBeforeTheLastWords) {
  const std::size_t start = output_.size();
  Send("x");
  ASSERT_TRUE(ReadUntil("\x1b[6n"));
  Send("\x1b[1;1R");
  EXPECT_EQ(Wait(), 5);
  const std::string shutdown = output_.substr(start);
  const auto clear = shutdown.rfind("\x1b[2J");
  const auto words = shutdown.find("Letzte Worte");
  ASSERT_NE(clear, std::string::npos);
  ASSERT_NE(words, std::string::npos);
  EXPECT_LT(clear, words);
  EXPECT_EQ(shutdown.find(" q"), std::string::npos) << "cursor style sent to a console without it";
  EXPECT_EQ(output_.find("1036"), std::string::npos) << "xterm's Alt mode sent to a console";
}

TEST_F(ProbeOnPty, KeepsTheScreenOfTerminalsWithAnAlternateOne) {
  const std::size_t start = output_.size();
  QuitAnsweringTheDrain();
  const std::string shutdown = output_.substr(start);
  const auto leave = shutdown.find("\x1b[?1049l");
  ASSERT_NE(leave, std::string::npos);
  EXPECT_EQ(shutdown.find("\x1b[2J", leave), std::string::npos) << "the shell's screen is cleared";
}

}  // namespace
