// katalog in a real terminal: the built program in the build's run directory
// with its real KATALOG.DAT and HELP files, under tmux (send-keys, capture-pane).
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
  for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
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

class Tmux {
 public:
  explicit Tmux(const fs::path& runDir) {
    std::random_device rd;
    socket_ = "zor-katalog-" + std::to_string(getpid()) + "-" + std::to_string(rd());
    Cmd("-f /dev/null new-session -d -x 80 -y 25 -s t " + Quote("cd " + Quote(runDir.string()) + " && exec ./katalog"));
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

  // What the program shows, not what earlier updates left behind: a size
  // change makes the program paint the whole screen again.
  void Repaint() {
    Cmd("resize-window -t t -x 100 -y 25");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Cmd("resize-window -t t -x 80 -y 25");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }

  bool WaitFor(const std::string& text, bool present = true) {
    for (int i = 0; i < 200; ++i) {
      if (i % 20 == 19) Repaint();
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

TEST(KatalogInTmux, BrowseHelpAndEnd) {
  const fs::path runDir = ZOR_RUN_DIR;
  if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  for (const char* file : {"katalog", "KATALOG.DAT", "HELP.HIX", "HELP.HLP"})
    if (!fs::exists(runDir / file)) GTEST_SKIP() << (runDir / file).string() << " is missing";

  Tmux tmux(runDir);
  ASSERT_TRUE(tmux.WaitFor("Wählen Sie \"Katalog\" oder \"Ende\".")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Katalog  Ende"), std::string::npos) << tmux.Screen();

  // Katalog → Psychologie & Esoterik → ZOR Persönlichkeitsanalyse
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(" Psychologie & Esoterik ")) << tmux.Screen();
  tmux.Keys("p");
  ASSERT_TRUE(tmux.WaitFor(" Sternlauf Plus für Windows ")) << tmux.Screen();
  tmux.Keys("z");
  ASSERT_TRUE(tmux.WaitFor("Mit Cursortasten blättern und mit <ENTER> oder <ESC> verlassen.")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find(" ZOR Persönlichkeitsanalyse "), std::string::npos) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("╔═[■]"), std::string::npos) << tmux.Screen();
  tmux.Keys("Escape");
  // back in the program names of the same class
  ASSERT_TRUE(tmux.WaitFor("Wählen Sie einen Programmnamen")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find(" Sternlauf Plus "), std::string::npos) << tmux.Screen();

  // F1: the help topic of the catalog
  tmux.Keys("F1");
  ASSERT_TRUE(tmux.WaitFor(" Hilfe: ")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitFor("Hilfestellung mit <ESC>")) << tmux.Screen();
  tmux.Keys("Escape");
  EXPECT_TRUE(tmux.WaitFor(" Hilfe: ", false)) << tmux.Screen();

  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("Wählen Sie \"Katalog\" oder \"Ende\".")) << tmux.Screen();
  tmux.Keys("M-e");
  ASSERT_TRUE(tmux.WaitFor(" Katalog beenden ")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitDead()) << tmux.Screen();
  EXPECT_EQ(tmux.DeadStatus().substr(0, 1), "0");
  EXPECT_EQ(tmux.Screen().find("Katalog beenden"), std::string::npos) << tmux.Screen();
}

TEST(KatalogInTmux, MissingCatalogLeavesTheErrorReadable) {
  if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  const fs::path program = fs::path(ZOR_RUN_DIR) / "katalog";
  if (!fs::exists(program)) GTEST_SKIP() << program.string() << " is missing";
  std::string pattern = (fs::temp_directory_path() / "zor-katalog-XXXXXX").string();
  const char* dir = mkdtemp(pattern.data());
  ASSERT_NE(dir, nullptr);
  std::random_device rd;
  const std::string tmux = "LANG=C.UTF-8 LC_ALL=C.UTF-8 tmux -u -L zor-katalog-err-" + std::to_string(getpid()) + "-" +
                           std::to_string(rd()) + " ";
  Shell(tmux + "-f /dev/null new-session -d -x 80 -y 25 -s t " +
      Quote("cd " + Quote(dir) + " && " + Quote(program.string()) + "; echo Ende:$?; sleep 30") + " 2>&1");
  std::string screen;
  for (int i = 0; i < 200; ++i) {
    screen = Shell(tmux + "capture-pane -p -t t 2>&1");
    if (screen.find("Ende:") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  Shell(tmux + "kill-server 2>&1");
  fs::remove_all(dir);
  EXPECT_NE(screen.find("*** FEHLER ***"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Datei KATALOG.DAT nicht gefunden."), std::string::npos) << screen;
  EXPECT_NE(screen.find("Ende:0"), std::string::npos) << screen;
}

}  // namespace
