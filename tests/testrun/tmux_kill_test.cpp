// The built analyse under tmux: a test run whose terminal is closed (SIGHUP)
// or whose process is killed outright in the middle keeps every answer given,
// and the next start resumes it where it stopped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "analyse/persons/records.h"
#include "analyse/persons/results_file.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using zor::testing::TempDir;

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
  Tmux(const fs::path& dir, const std::string& socket) : socket_(socket) {
    Cmd("-f /dev/null new-session -d -x 80 -y 25 -s t 'cd \"" + dir.string() + "\" && exec ./analyse'");
    Cmd("set-option -t t remain-on-exit on");
  }
  ~Tmux() { Cmd("kill-server"); }
  std::string Cmd(const std::string& args) {
    return Shell("LANG=C.UTF-8 LC_ALL=C.UTF-8 tmux -u -L " + socket_ + " " + args + " 2>&1");
  }
  std::string Screen() { return Cmd("capture-pane -p -t t"); }
  void Keys(const std::string& keys) { Cmd("send-keys -t t " + keys); }
  std::string Pid() {
    std::string pid = Cmd("display-message -p -t t '#{pane_pid}'");
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == '\r')) pid.pop_back();
    return pid;
  }
  bool Dead() { return Cmd("display-message -p -t t '#{pane_dead}'").rfind("1", 0) == 0; }
  bool WaitFor(const std::string& text) {
    for (int i = 0; i < 400; ++i) {
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }
  bool WaitDead() {
    for (int i = 0; i < 400; ++i) {
      if (Dead()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }

 private:
  std::string socket_;
};

std::string Socket() {
  std::random_device rd;
  return "zor-testrun-" + std::to_string(getpid()) + "-" + std::to_string(rd());
}

// From the About box to the first screen of the test command.
void OpenTestCommand(Tmux& t) {
  ASSERT_TRUE(t.WaitFor("Bytes frei)")) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Hauptmenüpunkt wählen.")) << t.Screen();
  t.Keys("M-t");
  ASSERT_TRUE(t.WaitFor("Durchführen")) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Verzeichnete Testpersonen")) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Wollen Sie vor Testbeginn den Text")) << t.Screen();
  t.Keys("n");
}

void Answer(Tmux& t, int from, int to) {
  for (int q = from; q <= to; ++q) {
    ASSERT_TRUE(t.WaitFor("Frage/Aussage Nummer " + std::to_string(q) + ":")) << t.Screen();
    t.Keys(std::to_string(q % 5 + 1));
  }
}

void ExpectAnswered(int upTo) {
  std::vector<zor::persons::ResultRecord> runs;
  ASSERT_TRUE(zor::persons::ReadResults(runs));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FALSE(runs[0].Completed);
  for (int q = 1; q <= upTo; ++q) {
    EXPECT_EQ(static_cast<std::uint8_t>(runs[0].Answers[static_cast<std::size_t>(q - 1)]),
              zor::persons::AnswerByte(4 - q % 5))
        << q;
  }
  EXPECT_EQ(runs[0].Answers[static_cast<std::size_t>(upTo)], 'X');
}

TEST(TestRunInTmux, ClosedTerminalAndKillLoseNoAnswer) {
  const fs::path runDir = ZOR_RUN_DIR;
  if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  for (const char* file : {"analyse", "EXTINT.F", "EXTINT.A"}) {
    if (!fs::exists(runDir / file)) GTEST_SKIP() << (runDir / file).string() << " is missing";
  }
  TempDir dir;
  for (const char* file : {"analyse", "EXTINT.F", "EXTINT.A", "ZOR_HELP.HIX", "ZOR_HELP.HLP"}) {
    if (fs::exists(runDir / file)) fs::copy_file(runDir / file, dir.Path() / file);
  }
  zor::persons::PersonRecord person;
  person.Name = "Berger";
  person.Vorname = "Klaus";
  person.BirthDay = 12;
  person.BirthMonth = 5;
  person.BirthYear = 1961;
  person.Male = true;
  person.PersonId = 1;
  TempDir::WriteFile("PROBAND.DAT", zor::persons::WritePersonRecord(person));
  const std::string socket = Socket();
  {
    Tmux t(dir.Path(), socket);
    OpenTestCommand(t);
    ASSERT_TRUE(t.WaitFor("durch ein Paßwort schützen?")) << t.Screen();
    t.Keys("n");
    ASSERT_TRUE(t.WaitFor("Es steht kein abgebrochener Test")) << t.Screen();
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("Es folgen 24 Fragen")) << t.Screen();
    t.Keys("Enter");
    Answer(t, 1, 12);
    ASSERT_TRUE(t.WaitFor("Frage/Aussage Nummer 13:")) << t.Screen();
    Shell("kill -HUP " + t.Pid());  // the terminal window is closed
    ASSERT_TRUE(t.WaitDead()) << t.Screen();
  }
  ExpectAnswered(12);
  {
    Tmux t(dir.Path(), socket);
    OpenTestCommand(t);
    ASSERT_TRUE(t.WaitFor("davon bereits beantwortet: 12 Fragen")) << t.Screen();
    t.Keys("Enter");
    Answer(t, 13, 20);
    ASSERT_TRUE(t.WaitFor("Frage/Aussage Nummer 21:")) << t.Screen();
    Shell("kill -KILL " + t.Pid());  // no chance to do anything
    ASSERT_TRUE(t.WaitDead()) << t.Screen();
  }
  ExpectAnswered(20);
  Tmux t(dir.Path(), socket);
  OpenTestCommand(t);
  ASSERT_TRUE(t.WaitFor("davon bereits beantwortet: 20 Fragen")) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Frage/Aussage Nummer 21:")) << t.Screen();
}

}  // namespace
