// The built program in a real terminal: tmux runs a shell in an 80×25 pane,
// the test types into it and reads the pane back.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <optional>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace {

using zor::testing::TmuxSession;

// An interactive shell in the pane, with "$ " as its prompt.
class WahlInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!zor::testing::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    tmux_.emplace("env PS1='$ ' sh", dir_.Path());
    ASSERT_TRUE(WaitForLine("$")) << Screen();  // capture-pane drops the blank
    RememberModes();
  }

  std::string Screen() { return tmux_->Screen(); }
  void Type(const std::string& text) { tmux_->Type(text); }
  void Key(const std::string& name) { tmux_->Keys(name); }
  void Line(const std::string& text) {
    Type(text);
    Key("Enter");
  }
  std::string Query(const std::string& format) { return tmux_->Format(format); }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    std::istringstream in(Screen());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  bool HasLine(const std::string& wanted) {
    for (const auto& l : Lines())
      if (l == wanted) return true;
    return false;
  }
  template <typename Condition>
  bool WaitFor(Condition condition) {
    return tmux_->WaitUntil(condition);
  }
  bool WaitForLine(const std::string& wanted) {
    return WaitFor([&] { return HasLine(wanted); });
  }
  bool WaitForText(const std::string& wanted) { return tmux_->WaitFor(wanted); }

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

  zor::testing::TempDir dir_;
  std::optional<TmuxSession> tmux_;
  const std::string wahl = ZOR_WAHL_BINARY;
};

TEST_F(WahlInTmux, PromptNoEchoOfWrongKeysExitCodeAndModesRestored) {
  Line(wahl + " abc; echo rc=$?");
  ASSERT_TRUE(WaitForLine("Ihre Wahl (A/B/C)?")) << Screen();
  // The cursor waits after the blank of the prompt, the terminal without echo.
  EXPECT_EQ(Query("#{cursor_x}"), "19");
  EXPECT_TRUE(TerminalIsRaw());
  Type("d");
  Type("x");
  Type("b");
  ASSERT_TRUE(WaitForLine("rc=2")) << Screen();
  EXPECT_TRUE(HasLine("Ihre Wahl (A/B/C)? B")) << Screen();
  EXPECT_TRUE(ModesAsBefore()) << Screen();
  // Typing at the shell shows again.
  Type("echo sichtbar");
  EXPECT_TRUE(WaitForText("$ echo sichtbar")) << Screen();
}

TEST_F(WahlInTmux, UmlautKeyMatchesOnlyItself) {
  Line(wahl + " 1ä; echo rc=$?");
  ASSERT_TRUE(WaitForLine("Ihre Wahl (1/ä)?")) << Screen();
  Type("Ä");
  Type("ä");
  ASSERT_TRUE(WaitForLine("rc=2")) << Screen();
  EXPECT_TRUE(HasLine("Ihre Wahl (1/ä)? ä")) << Screen();
  EXPECT_TRUE(ModesAsBefore()) << Screen();
}

// ↑ arrives as 0 and scan code 72, the character H.
TEST_F(WahlInTmux, CursorKeyIsZeroThenScanCode) {
  Line(wahl + " hq; echo rc=$?");
  ASSERT_TRUE(WaitForLine("Ihre Wahl (H/Q)?")) << Screen();
  Key("Up");
  ASSERT_TRUE(WaitForLine("rc=1")) << Screen();
  EXPECT_TRUE(HasLine("Ihre Wahl (H/Q)? H")) << Screen();
  EXPECT_TRUE(ModesAsBefore()) << Screen();
}

TEST_F(WahlInTmux, CursorKeyWithoutMatchOnlyBeeps) {
  Line(wahl + " jn; echo rc=$?");
  ASSERT_TRUE(WaitForLine("Ihre Wahl (J/N)?")) << Screen();
  Key("Down");
  Key("F1");
  Type("n");
  ASSERT_TRUE(WaitForLine("rc=2")) << Screen();
  EXPECT_TRUE(HasLine("Ihre Wahl (J/N)? N")) << Screen();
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
  Line("sh -c 'echo pid=$$; exec \"$0\" abc' " + wahl + "; echo rc=$?");
  ASSERT_TRUE(WaitForLine("Ihre Wahl (A/B/C)?")) << Screen();
  pid_t pid = 0;
  for (const auto& l : Lines()) {
    if (l.rfind("pid=", 0) == 0) pid = static_cast<pid_t>(std::stol(l.substr(4)));
  }
  ASSERT_GT(pid, 0) << Screen();
  ASSERT_EQ(kill(pid, c.sig), 0);
  EXPECT_TRUE(WaitFor([&] { return kill(pid, 0) != 0; })) << "wahl is still running";
  if (c.shellGoesOn) {
    EXPECT_TRUE(WaitForLine("rc=" + std::to_string(128 + c.sig))) << Screen();
  }
  EXPECT_TRUE(ModesAsBefore()) << Screen();
}

INSTANTIATE_TEST_SUITE_P(Wahl, WahlSignals,
                         ::testing::Values(SignalCase{SIGINT, "SIGINT", false},
                                           SignalCase{SIGTERM, "SIGTERM", true},
                                           SignalCase{SIGHUP, "SIGHUP", true}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// Ctrl-C at the prompt interrupts it as it interrupts any command.
TEST_F(WahlInTmux, CtrlCInterrupts) {
  Line(wahl + " abc");
  ASSERT_TRUE(WaitForLine("Ihre Wahl (A/B/C)?")) << Screen();
  Key("C-c");
  EXPECT_TRUE(ModesAsBefore()) << Screen();
}

// Ctrl-Z hands the terminal back as it was; fg takes up the prompt again
// without echo.
TEST_F(WahlInTmux, CtrlZAndFg) {
  Line(wahl + " abc");
  ASSERT_TRUE(WaitForLine("Ihre Wahl (A/B/C)?")) << Screen();
  Key("C-z");
  ASSERT_TRUE(WaitForText("Stopped")) << Screen();
  EXPECT_TRUE(ModesAsBefore()) << Screen();
  Line("fg; echo rc=$?");
  // Keys typed before the program has its raw mode back would be echoed by
  // the terminal driver, so wait for it.
  ASSERT_TRUE(WaitFor([&] { return TerminalIsRaw(); })) << Screen();
  Type("x");
  Type("b");
  ASSERT_TRUE(WaitForLine("rc=2")) << Screen();
  EXPECT_TRUE(HasLine("B")) << "the wrong key is not echoed\n" << Screen();
  EXPECT_TRUE(ModesAsBefore()) << Screen();
}

}  // namespace
