// analyse in a real terminal: the built program in the build's run directory
// under tmux, driven with send-keys and read back with capture-pane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (const char c : s) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  pclose(pipe);
  return out;
}

bool HaveTmux() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

class Tmux {
 public:
  explicit Tmux(const fs::path& runDir) {
    std::random_device rd;
    socket_ = "zor-analyse-" + std::to_string(getpid()) + "-" + std::to_string(rd());
    const std::string program = "cd " + Quote(runDir.string()) + " && exec ./analyse";
    Tmux::Cmd("-f /dev/null new-session -d -x 80 -y 25 -s t " + Quote(program));
    Cmd("set-option -t t remain-on-exit on");
  }
  ~Tmux() { Cmd("kill-server"); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  std::string Cmd(const std::string& args) {
    return Shell("LANG=C.UTF-8 LC_ALL=C.UTF-8 tmux -u -L " + socket_ + " " + args + " 2>&1");
  }
  std::string Screen() { return Cmd("capture-pane -p -t t"); }
  void Keys(const std::string& keys) { Cmd("send-keys -t t " + keys); }
  bool Dead() { return Cmd("display-message -p -t t '#{pane_dead}'").rfind("1", 0) == 0; }
  std::string DeadStatus() { return Cmd("display-message -p -t t '#{pane_dead_status}'"); }

  // Waits until the screen shows (or no longer shows) the text.
  bool WaitFor(const std::string& text, bool present = true) {
    for (int i = 0; i < 200; ++i) {
      if ((Screen().find(text) != std::string::npos) == present) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  bool WaitDead() {
    for (int i = 0; i < 200; ++i) {
      if (Dead()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  std::string socket_;
};

TEST(AnalyseInTmux, MenusHelpAndExit) {
  const fs::path runDir = ZOR_RUN_DIR;
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  for (const char* file : {"analyse", "ZOR_HELP.HIX", "ZOR_HELP.HLP"})
    if (!fs::exists(runDir / file)) GTEST_SKIP() << (runDir / file).string() << " is missing";

  Tmux tmux(runDir);
  ASSERT_TRUE(tmux.WaitFor("PERSÖNLICHKEITSANALYSE   V1.01")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitFor("Bytes frei)"));
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Hauptmenüpunkt wählen.")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Mit <→>/<←> und <ENTER>"), std::string::npos) << tmux.Screen();

  const struct {
    const char* alt;
    const char* item;
  } pulldowns[] = {
      {"M-p", "Exit - Programm beenden"}, {"M-t", "Durchführen"},     {"M-s", "Anzeigen"},
      {"M-o", "Einstellungen zeigen"},    {"M-h", "Die Testdurchführung"},
  };
  for (const auto& p : pulldowns) {
    tmux.Keys(p.alt);
    EXPECT_TRUE(tmux.WaitFor(p.item)) << p.alt << "\n" << tmux.Screen();
    tmux.Keys("Escape");
    EXPECT_TRUE(tmux.WaitFor(p.item, false)) << p.alt << "\n" << tmux.Screen();
  }

  // F1 at the menu: the topic of context 1 in the full-screen viewer
  tmux.Keys("F1");
  EXPECT_TRUE(tmux.WaitFor(" Hilfe: ")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitFor("Hilfestellung mit <ESC>")) << tmux.Screen();
  tmux.Keys("Escape");
  EXPECT_TRUE(tmux.WaitFor(" Hilfe: ", false)) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitFor("Hauptmenüpunkt wählen.")) << tmux.Screen();

  tmux.Keys("M-p");
  ASSERT_TRUE(tmux.WaitFor("Exit - Programm beenden")) << tmux.Screen();
  tmux.Keys("x");
  ASSERT_TRUE(tmux.WaitFor("PERSÖNLICHKEITSANALYSE   V1.01")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitDead()) << tmux.Screen();
  EXPECT_EQ(tmux.DeadStatus().substr(0, 1), "0");
  // the full-screen frame is gone from the terminal
  EXPECT_EQ(tmux.Screen().find("PERSÖNLICHKEITSANALYSE"), std::string::npos) << tmux.Screen();
}

TEST(AnalyseInTmux, UsagePageStaysReadable) {
  const fs::path runDir = ZOR_RUN_DIR;
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  if (!fs::exists(runDir / "analyse")) GTEST_SKIP() << "analyse is not in " << runDir.string();
  std::random_device rd;
  const std::string socket = "zor-analyse-usage-" + std::to_string(getpid()) + "-" + std::to_string(rd());
  const std::string tmux = "LANG=C.UTF-8 LC_ALL=C.UTF-8 tmux -u -L " + socket + " ";
  Shell(tmux + "-f /dev/null new-session -d -x 80 -y 25 -s t " +
      Quote("cd " + Quote(runDir.string()) + " && ./analyse /? ; sleep 30") + " 2>&1");
  std::string screen;
  for (int i = 0; i < 200; ++i) {
    screen = Shell(tmux + "capture-pane -p -t t 2>&1");
    if (screen.find("schaltet den Ton") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  Shell(tmux + "kill-server 2>&1");
  EXPECT_NE(screen.find("*** ZOR - Persönlichkeitsanalyse Version 1.01 ***"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Mögliche Kommandozeilenparameter sind:"), std::string::npos) << screen;
  EXPECT_NE(screen.find("/? oder /H   zeigt diese Seite"), std::string::npos) << screen;
  EXPECT_NE(screen.find("/T           schaltet den Ton bei Testdurchführung aus"), std::string::npos) << screen;
}

}  // namespace
