// The built program in a real terminal: tmux runs a shell in an 80×25 pane,
// the test types into it and reads the pane back.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs a program with the arguments (no shell in between) and returns what it
// printed.
std::string Exec(const std::vector<std::string>& args, int* exitCode = nullptr) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    unsetenv("TMUX");
    setenv("LANG", "C.UTF-8", 1);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return text;
}

class TmuxPane {
 public:
  TmuxPane() {
    static int counter = 0;
    socket_ = "zor-wahl-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    int rc = -1;
    Exec({"tmux", "-u", "-L", socket_, "-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25",
          "-s", "w", "env", "PS1=$ ", "LANG=C.UTF-8", "sh"},
         &rc);
    started_ = rc == 0;
  }
  ~TmuxPane() { Exec({"tmux", "-L", socket_, "kill-server"}); }

  bool Started() const { return started_; }
  void Type(const std::string& text) { Exec({"tmux", "-u", "-L", socket_, "send-keys", "-t", "w", "-l", "--", text}); }
  void Key(const std::string& name) { Exec({"tmux", "-u", "-L", socket_, "send-keys", "-t", "w", name}); }
  void Line(const std::string& text) {
    Type(text);
    Key("Enter");
  }
  std::string Screen() { return Exec({"tmux", "-u", "-L", socket_, "capture-pane", "-p", "-t", "w"}); }
  std::string Query(const std::string& format) {
    std::string s = Exec({"tmux", "-u", "-L", socket_, "display-message", "-p", "-t", "w", format});
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    std::istringstream in(Screen());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  bool HasLine(const std::string& wanted) {
    for (const auto& l : Lines()) {
      if (l == wanted) return true;
    }
    return false;
  }
  // Waits for the pane to show something; the bound only stops a hang.
  bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 300; ++i) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
  }
  bool WaitForLine(const std::string& wanted) { return WaitFor([&] { return HasLine(wanted); }); }
  bool WaitForText(const std::string& wanted) {
    return WaitFor([&] { return Screen().find(wanted) != std::string::npos; });
  }

  // Whether the pane's terminal is out of line mode (read from outside).
  bool TerminalIsRaw() {
    const std::string tty = Query("#{pane_tty}");
    const int fd = ::open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    termios t{};
    const bool raw = tcgetattr(fd, &t) == 0 && (t.c_lflag & (ICANON | ECHO)) == 0;
    close(fd);
    return raw;
  }

  // Remembers the terminal modes the shell has before the program runs...
  void RememberModes() { Line("s=$(stty -g)"); }
  // ...and checks that they are the same afterwards (cooked, with echo).
  bool ModesAsBefore() {
    Line("[ \"$(stty -g)\" = \"$s\" ] && echo SAME$((6*7))");
    return WaitForLine("SAME42");
  }

 private:
  std::string socket_;
  bool started_ = false;
};

class WahlInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Exec({"sh", "-c", "command -v tmux"}).empty()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(pane.Started());
    ASSERT_TRUE(pane.WaitForLine("$")) << pane.Screen();  // capture-pane drops the blank
    pane.RememberModes();
  }
  TmuxPane pane;
  const std::string wahl = ZOR_WAHL_BINARY;
};

TEST_F(WahlInTmux, PromptNoEchoOfWrongKeysExitCodeAndModesRestored) {
  pane.Line(wahl + " abc; echo rc=$?");
  ASSERT_TRUE(pane.WaitForLine("Ihre Wahl (A/B/C)?")) << pane.Screen();
  // The cursor waits after the blank of the prompt, the terminal without echo.
  EXPECT_EQ(pane.Query("#{cursor_x}"), "19");
  EXPECT_TRUE(pane.TerminalIsRaw());
  pane.Type("d");
  pane.Type("x");
  pane.Type("b");
  ASSERT_TRUE(pane.WaitForLine("rc=2")) << pane.Screen();
  EXPECT_TRUE(pane.HasLine("Ihre Wahl (A/B/C)? B")) << pane.Screen();
  EXPECT_TRUE(pane.ModesAsBefore()) << pane.Screen();
  // Typing at the shell shows again.
  pane.Type("echo sichtbar");
  EXPECT_TRUE(pane.WaitForText("$ echo sichtbar")) << pane.Screen();
}

TEST_F(WahlInTmux, UmlautKeyMatchesOnlyItself) {
  pane.Line(wahl + " 1ä; echo rc=$?");
  ASSERT_TRUE(pane.WaitForLine("Ihre Wahl (1/ä)?")) << pane.Screen();
  pane.Type("Ä");
  pane.Type("ä");
  ASSERT_TRUE(pane.WaitForLine("rc=2")) << pane.Screen();
  EXPECT_TRUE(pane.HasLine("Ihre Wahl (1/ä)? ä")) << pane.Screen();
  EXPECT_TRUE(pane.ModesAsBefore()) << pane.Screen();
}

// ↑ arrives as 0 and scan code 72, the character H.
TEST_F(WahlInTmux, CursorKeyIsZeroThenScanCode) {
  pane.Line(wahl + " hq; echo rc=$?");
  ASSERT_TRUE(pane.WaitForLine("Ihre Wahl (H/Q)?")) << pane.Screen();
  pane.Key("Up");
  ASSERT_TRUE(pane.WaitForLine("rc=1")) << pane.Screen();
  EXPECT_TRUE(pane.HasLine("Ihre Wahl (H/Q)? H")) << pane.Screen();
  EXPECT_TRUE(pane.ModesAsBefore()) << pane.Screen();
}

TEST_F(WahlInTmux, CursorKeyWithoutMatchOnlyBeeps) {
  pane.Line(wahl + " jn; echo rc=$?");
  ASSERT_TRUE(pane.WaitForLine("Ihre Wahl (J/N)?")) << pane.Screen();
  pane.Key("Down");
  pane.Key("F1");
  pane.Type("n");
  ASSERT_TRUE(pane.WaitForLine("rc=2")) << pane.Screen();
  EXPECT_TRUE(pane.HasLine("Ihre Wahl (J/N)? N")) << pane.Screen();
}

struct SignalCase {
  int sig;
  const char* name;
  bool shellGoesOn;  // an interactive sh drops the rest of the line after SIGINT
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class WahlSignals : public WahlInTmux, public ::testing::WithParamInterface<SignalCase> {};

// Stopped from outside while it waits: the terminal is back as it was.
TEST_P(WahlSignals, RestoreTheTerminal) {
  const SignalCase c = GetParam();
  pane.Line("sh -c 'echo pid=$$; exec \"$0\" abc' " + wahl + "; echo rc=$?");
  ASSERT_TRUE(pane.WaitForLine("Ihre Wahl (A/B/C)?")) << pane.Screen();
  pid_t pid = 0;
  for (const auto& l : pane.Lines()) {
    if (l.rfind("pid=", 0) == 0) pid = static_cast<pid_t>(std::stol(l.substr(4)));
  }
  ASSERT_GT(pid, 0) << pane.Screen();
  ASSERT_EQ(kill(pid, c.sig), 0);
  EXPECT_TRUE(pane.WaitFor([&] { return kill(pid, 0) != 0; })) << "wahl is still running";
  if (c.shellGoesOn) {
    EXPECT_TRUE(pane.WaitForLine("rc=" + std::to_string(128 + c.sig))) << pane.Screen();
  }
  EXPECT_TRUE(pane.ModesAsBefore()) << pane.Screen();
}

INSTANTIATE_TEST_SUITE_P(Wahl, WahlSignals,
                         ::testing::Values(SignalCase{SIGINT, "SIGINT", false},
                                           SignalCase{SIGTERM, "SIGTERM", true},
                                           SignalCase{SIGHUP, "SIGHUP", true}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// Ctrl-C at the prompt interrupts it as it interrupts any command.
TEST_F(WahlInTmux, CtrlCInterrupts) {
  pane.Line(wahl + " abc");
  ASSERT_TRUE(pane.WaitForLine("Ihre Wahl (A/B/C)?")) << pane.Screen();
  pane.Key("C-c");
  EXPECT_TRUE(pane.ModesAsBefore()) << pane.Screen();
}

// Ctrl-Z hands the terminal back as it was; fg takes up the prompt again
// without echo.
TEST_F(WahlInTmux, CtrlZAndFg) {
  pane.Line(wahl + " abc");
  ASSERT_TRUE(pane.WaitForLine("Ihre Wahl (A/B/C)?")) << pane.Screen();
  pane.Key("C-z");
  ASSERT_TRUE(pane.WaitForText("Stopped")) << pane.Screen();
  EXPECT_TRUE(pane.ModesAsBefore()) << pane.Screen();
  pane.Line("fg; echo rc=$?");
  // Keys typed before the program has its raw mode back would be echoed by
  // the terminal driver, so wait for it.
  ASSERT_TRUE(pane.WaitFor([&] { return pane.TerminalIsRaw(); })) << pane.Screen();
  pane.Type("x");
  pane.Type("b");
  ASSERT_TRUE(pane.WaitForLine("rc=2")) << pane.Screen();
  EXPECT_TRUE(pane.HasLine("B")) << "the wrong key is not echoed\n" << pane.Screen();
  EXPECT_TRUE(pane.ModesAsBefore()) << pane.Screen();
}

}  // namespace
