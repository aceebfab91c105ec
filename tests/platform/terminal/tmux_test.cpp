// The terminal backend in a real terminal: tmux runs the probe program in an
// 80×25 pane; the test types into it, reads the pane back and checks that the
// terminal is itself again after each way the program can end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace {

using zor::testing::ShellQuote;
using zor::testing::TmuxSession;

class ProbeInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!zor::testing::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    dir_ = dir.Path().string();
    // The shell notes the terminal settings before and after the probe and
    // its exit status, then waits so the pane can be inspected.
    const std::string script = "stty -g > before; " + ShellQuote(ZOR_TERMINAL_PROBE) +
                               " pid; echo $? > rc.tmp; stty -g > after; mv rc.tmp rc; exec sleep 600";
    tmux_.emplace("sh -c " + ShellQuote(script), dir.Path());
    ASSERT_TRUE(ScreenShows("Probe bereit")) << Screen();
  }

  std::string Screen() { return tmux_->Screen(); }
  std::string Query(const std::string& format) { return tmux_->Format(format); }
  // Key names as tmux knows them, or "-l" and literal text.
  void Keys(const std::vector<std::string>& keys) {
    std::string args;
    for (const auto& k : keys) args += " " + ShellQuote(k);
    tmux_->Keys(args);
  }
  // Bytes as the terminal would send them.
  void Bytes(const std::string& bytes) {
    std::string hex;
    char byte[4];
    for (unsigned char c : bytes) {
      std::snprintf(byte, sizeof byte, " %02x", c);
      hex += byte;
    }
    tmux_->Cmd("send-keys -t t -H" + hex);
  }
  template <typename Condition>
  bool WaitFor(Condition condition) {
    return tmux_->WaitUntil(condition);
  }
  bool ScreenShows(const std::string& text) { return tmux_->WaitFor(text); }
  int ProbePid() { return std::stoi(zor::testing::TempDir::ReadFile(dir_ + "/pid")); }
  // The probe's exit status as the shell saw it, −1 if it did not end.
  int ExitStatus() {
    if (!WaitFor([&] { return std::filesystem::exists(dir_ + "/rc"); })) return -1;
    return std::stoi(zor::testing::TempDir::ReadFile(dir_ + "/rc"));
  }
  void ExpectRestored() {
    EXPECT_EQ(zor::testing::TempDir::ReadFile(dir_ + "/before"), zor::testing::TempDir::ReadFile(dir_ + "/after"))
        << "terminal settings not restored";
    EXPECT_EQ(Query("#{alternate_on}"), "0") << "still on the alternate screen";
    EXPECT_EQ(Query("#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}"), "000") << "mouse reporting left on";
    EXPECT_EQ(Query("#{cursor_flag}"), "1") << "cursor left hidden";
    EXPECT_EQ(Screen().find("Probe bereit"), std::string::npos) << "the program's screen is left behind";
  }

  zor::testing::TempDir dir;
  std::string dir_;
  std::optional<TmuxSession> tmux_;
};

TEST_F(ProbeInTmux, SetsTheTerminalUp) {
  EXPECT_EQ(Query("#{alternate_on}"), "1");
  EXPECT_EQ(Query("#{mouse_button_flag}#{mouse_sgr_flag}"), "11");
  EXPECT_EQ(Query("#{cursor_flag}"), "0");
  EXPECT_TRUE(ScreenShows("Probe bereit: Größe ╔═╗ ░▒▓"));
  EXPECT_TRUE(ScreenShows("Statuszeile"));
}

TEST_F(ProbeInTmux, KeysArriveAsTheyWouldOnAPc) {
  struct {
    std::vector<std::string> keys;
    const char* shows;
  } cases[] = {
      {{"Up"}, "Taste 0 72"},     {{"F1"}, "Taste 0 59"},     {{"F12"}, "Taste 0 134"},
      {{"C-Left"}, "Taste 0 115"}, {{"M-q"}, "Taste 0 16"},    {{"BTab"}, "Taste 0 15"},
      {{"-l", "ä"}, "Taste 132 0"}, {{"Escape"}, "Taste 27 1"}, {{"BSpace"}, "Taste 8 14"},
      {{"End"}, "Taste 0 79"},    {{"Enter"}, "Taste 13 28"},
  };
  for (const auto& c : cases) {
    Keys(c.keys);
    EXPECT_TRUE(ScreenShows(c.shows)) << c.keys.back() << "\n" << Screen();
  }
}

TEST_F(ProbeInTmux, MouseReportsBecomeTheDriverState) {
  Bytes("\x1b[<0;11;6M");
  EXPECT_TRUE(ScreenShows("Maus 1 80 40")) << Screen();
  Bytes("\x1b[<0;11;6m");
  EXPECT_TRUE(ScreenShows("Maus 0 80 40")) << Screen();
}

TEST_F(ProbeInTmux, ShowsTheCursorOnlyWhereTheProgramDoes) {
  EXPECT_EQ(Query("#{cursor_flag}"), "0");
  Keys({"c"});
  EXPECT_TRUE(WaitFor([&] { return Query("#{cursor_flag} #{cursor_x} #{cursor_y}") == "1 9 9"; }))
      << Query("#{cursor_flag} #{cursor_x} #{cursor_y}");
}

TEST_F(ProbeInTmux, NormalEndRestores) {
  Keys({"q"});
  EXPECT_EQ(ExitStatus(), 3);
  ExpectRestored();
}

TEST_F(ProbeInTmux, ExitProgramLeavesTheLastWordsReadable) {
  Keys({"x"});
  EXPECT_EQ(ExitStatus(), 5);
  ExpectRestored();
  EXPECT_TRUE(ScreenShows("Letzte Worte: Größe")) << Screen();
}

TEST_F(ProbeInTmux, ExitFromInsideRestores) {
  Keys({"e"});
  EXPECT_EQ(ExitStatus(), 6);
  ExpectRestored();
}

TEST_F(ProbeInTmux, HeapExhaustionIsTheHeapStop) {
  Keys({"m"});
  EXPECT_EQ(ExitStatus(), 1);
  ExpectRestored();
  EXPECT_TRUE(ScreenShows("Speicherüberlauf - Programm angehalten")) << Screen();
}

// Each ending signal: the terminal is restored and the program still ends
// by that signal, as the shell sees it.
class EndingSignal : public ProbeInTmux, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignal, RestoresAndKeepsItsMeaning) {
  Keys({"Up"});  // a key decoded: the program is in its loop
  ASSERT_TRUE(ScreenShows("Taste 0 72"));
  kill(ProbePid(), GetParam());
  EXPECT_EQ(ExitStatus(), 128 + GetParam());
  ExpectRestored();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGSEGV),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST_F(ProbeInTmux, CrashRestores) {
  Keys({"a"});
  EXPECT_EQ(ExitStatus(), 128 + SIGABRT);
  ExpectRestored();
}

TEST_F(ProbeInTmux, StackOverrunRestores) {
  Keys({"o"});
  EXPECT_EQ(ExitStatus(), 128 + SIGSEGV);
  ExpectRestored();
}

// The pane's shell has no job control, so the probe's process group is
// orphaned and the kernel discards a stop: the program keeps its screen and
// its keys instead of giving the terminal up while it goes on running.
TEST_F(ProbeInTmux, StopThatCannotHappenKeepsTheScreen) {
  kill(ProbePid(), SIGTSTP);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Query("#{alternate_on}"), "1") << "screen given up for a stop that never came";
  kill(ProbePid(), SIGCONT);
  Keys({"Down"});
  EXPECT_TRUE(ScreenShows("Taste 0 80")) << "raw mode lost";
}

TEST_F(ProbeInTmux, TooSmallWindowGetsANoticeUntilItIsLargeEnough) {
  tmux_->Resize(60, 20);
  EXPECT_TRUE(ScreenShows("Das Fenster ist zu klein")) << Screen();
  EXPECT_TRUE(ScreenShows("(jetzt 60 × 20)")) << Screen();
  Keys({"Up"});  // unseen: must not act on the hidden screen
  // One row or one column short is still too small.
  tmux_->Resize(80, 24);
  EXPECT_TRUE(ScreenShows("(jetzt 80 × 24)")) << Screen();
  tmux_->Resize(79, 25);
  EXPECT_TRUE(ScreenShows("(jetzt 79 × 25)")) << Screen();
  tmux_->Resize(80, 25);
  EXPECT_TRUE(ScreenShows("Probe bereit")) << Screen();
  EXPECT_TRUE(ScreenShows("Statuszeile")) << Screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(Screen().find("Taste 0 72"), std::string::npos) << "a key typed behind the notice reached the program";
  Keys({"Down"});
  EXPECT_TRUE(ScreenShows("Taste 0 80")) << Screen();
}

// The notice says what to do, and Ctrl+C there ends the program as an
// interrupt does, its terminal given back.
TEST_F(ProbeInTmux, CtrlCEndsTheProgramFromTheTooSmallNotice) {
  tmux_->Resize(80, 24);
  EXPECT_TRUE(ScreenShows("Strg+C beenden")) << Screen();
  Keys({"C-c"});
  EXPECT_EQ(ExitStatus(), 128 + SIGINT);
  ExpectRestored();
}

// A larger window keeps the 80×25 screen in its top left corner; a click
// beyond it is on nothing (a list would otherwise page as if its edge were
// clicked), while a release there still ends a press made on the screen.
TEST_F(ProbeInTmux, LargerWindowAndClicksBeyondTheScreen) {
  tmux_->Resize(100, 30);
  EXPECT_TRUE(ScreenShows("Probe bereit")) << Screen();
  Bytes("\x1b[<0;95;28M");
  Bytes("\x1b[<0;80;25M");
  EXPECT_TRUE(ScreenShows("Maus 1 632 192")) << Screen();
  Bytes("\x1b[<0;95;28m");
  EXPECT_TRUE(ScreenShows("Maus 0 632 192")) << Screen();
  tmux_->Resize(80, 25);
  Keys({"Up"});
  EXPECT_TRUE(ScreenShows("Taste 0 72")) << Screen();
  EXPECT_TRUE(ScreenShows("Statuszeile")) << Screen();
}

// GNU screen inside the tmux pane: with mouse reporting on it would hold a
// lone Esc back until the next key. The Esc arrives by itself.
TEST(ProbeInGnuScreen, ALoneEscArrivesByItself) {
  if (!zor::testing::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  if (std::system("command -v screen > /dev/null 2>&1") != 0) GTEST_SKIP() << "GNU screen is not installed";
  zor::testing::TempDir dir;
  TmuxSession t("env TERM=xterm-256color screen -c /dev/null " + ShellQuote(ZOR_TERMINAL_PROBE), dir.Path());
  ASSERT_TRUE(t.WaitFor("Probe bereit")) << t.Screen();
  t.Keys("Escape");
  EXPECT_TRUE(t.WaitFor("Taste 27 1")) << t.Screen();
  t.Type("q");
}

TEST(ProbeWithoutTerminal, SaysSoInGermanAndFails) {
  const std::string probe = ShellQuote(ZOR_TERMINAL_PROBE);
  const std::string out = zor::testing::RunShell(probe + " < /dev/null 2>&1 | cat");
  EXPECT_NE(out.find("braucht ein Terminal"), std::string::npos) << out;
  const int status = std::system((probe + " < /dev/null > /dev/null 2>&1").c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

}  // namespace
