// The terminal backend in a real terminal: tmux runs the probe program in an
// 80×25 pane; the test types into it, reads the pane back and checks that the
// terminal is itself again after each way the program can end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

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

bool HaveTmux() {
  int rc = -1;
  Exec({"tmux", "-V"}, &rc);
  return rc == 0;
}

// Waits up to a few seconds for a condition; the limit only keeps a broken
// program from hanging the test.
bool WaitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 500; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

class ProbeInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    static int counter = 0;
    socket_ = "zor-term-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    dir_ = dir.Path().string();
    // The shell notes the terminal settings before and after the probe and
    // its exit status, then waits so the pane can be inspected.
    const std::string script = "stty -g > '" + dir_ + "/before'; '" + std::string(ZOR_TERMINAL_PROBE) + "' '" +
                               dir_ + "/pid'; echo $? > '" + dir_ + "/rc.tmp'; stty -g > '" + dir_ +
                               "/after'; mv '" + dir_ + "/rc.tmp' '" + dir_ + "/rc'; exec sleep 600";
    int rc = -1;
    Exec({"tmux", "-u", "-L", socket_, "-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", "-s", "t",
          "env", "LANG=C.UTF-8", "sh", "-c", script},
         &rc);
    ASSERT_EQ(rc, 0) << "tmux did not start";
    ASSERT_TRUE(WaitFor([&] { return Screen().find("Probe bereit") != std::string::npos; })) << Screen();
  }
  void TearDown() override {
    if (!socket_.empty()) Exec({"tmux", "-L", socket_, "kill-server"});
  }

  std::string Screen() { return Exec({"tmux", "-u", "-L", socket_, "capture-pane", "-p", "-t", "t"}); }
  std::string Query(const std::string& format) {
    std::string s = Exec({"tmux", "-u", "-L", socket_, "display-message", "-p", "-t", "t", format});
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  void Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"tmux", "-u", "-L", socket_, "send-keys", "-t", "t"};
    args.insert(args.end(), keys.begin(), keys.end());
    Exec(args);
  }
  void Bytes(const std::string& bytes) {
    std::vector<std::string> args = {"tmux", "-L", socket_, "send-keys", "-t", "t", "-H"};
    char hex[4];
    for (unsigned char c : bytes) {
      std::snprintf(hex, sizeof hex, "%02x", c);
      args.emplace_back(hex);
    }
    Exec(args);
  }
  bool ScreenShows(const std::string& text) {
    return WaitFor([&] { return Screen().find(text) != std::string::npos; });
  }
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
  std::string socket_;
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

TEST_F(ProbeInTmux, StopAndContinueSetTheTerminalUpAgain) {
  kill(ProbePid(), SIGTSTP);
  EXPECT_TRUE(WaitFor([&] { return Query("#{alternate_on}") == "0"; })) << "stopped program keeps the screen";
  kill(ProbePid(), SIGCONT);
  EXPECT_TRUE(WaitFor([&] { return Query("#{alternate_on}") == "1"; }));
  EXPECT_TRUE(ScreenShows("Probe bereit")) << Screen();
  Keys({"Down"});
  EXPECT_TRUE(ScreenShows("Taste 0 80")) << "raw mode lost after continuing";
}

TEST_F(ProbeInTmux, TooSmallWindowGetsANoticeUntilItIsLargeEnough) {
  Exec({"tmux", "-L", socket_, "resize-window", "-t", "t", "-x", "60", "-y", "20"});
  EXPECT_TRUE(ScreenShows("Das Fenster ist zu klein")) << Screen();
  EXPECT_TRUE(ScreenShows("(jetzt 60 × 20)")) << Screen();
  Keys({"Up"});  // the program goes on underneath
  Exec({"tmux", "-L", socket_, "resize-window", "-t", "t", "-x", "80", "-y", "25"});
  EXPECT_TRUE(ScreenShows("Probe bereit")) << Screen();
  EXPECT_TRUE(ScreenShows("Taste 0 72")) << Screen();
}

TEST(ProbeWithoutTerminal, SaysSoInGermanAndFails) {
  int rc = -1;
  const std::string out = Exec({"sh", "-c", std::string("'") + ZOR_TERMINAL_PROBE + "' < /dev/null 2>&1 | cat"}, &rc);
  EXPECT_NE(out.find("braucht ein Terminal"), std::string::npos) << out;
  // The status of the pipe is cat's; ask again for the probe's own.
  Exec({"sh", "-c", std::string("'") + ZOR_TERMINAL_PROBE + "' < /dev/null > /dev/null 2>&1"}, &rc);
  EXPECT_EQ(rc, 1);
}

}  // namespace
