// The built analyse under tmux: a test run whose terminal is closed (SIGHUP)
// or whose process is killed outright in the middle keeps every answer given,
// and the next start resumes it where it stopped.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "analyse/persons/records.h"
#include "analyse/persons/results_file.h"
#include "tests/support/analyse_in_tmux.h"

namespace {

namespace fs = std::filesystem;
using zor::testing::TmuxSession;
using Tmux = TmuxSession;

// The copy of the run directory is the current directory while the test reads
// its files.
class InDirectory {
 public:
  explicit InDirectory(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~InDirectory() { fs::current_path(old_); }

 private:
  fs::path old_;
};

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

// Sends the signal to the program in the pane (exec'd, so the pane's process).
void RunShellKill(const char* signal, int pid) {
  ASSERT_GT(pid, 0);
  zor::testing::RunShell(std::string("kill -") + signal + " " + std::to_string(pid));
}

// From the About box to the first screen of the test command.
void StartTestCommand(Tmux& t) {
  zor::testing::StartToMenu(t);
  zor::testing::OpenTestCommand(t);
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
  if (!zor::testing::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  for (const char* file : {"analyse", "EXTINT.F", "EXTINT.A"}) {
    ASSERT_TRUE(fs::exists(runDir / file)) << (runDir / file).string() << " is missing";
  }
  // Nothing of an earlier `make run` may leak in: one registered person, no runs.
  const zor::testing::FreshRunDir dir({"RESULTS.DAT", "PROBAND.DAT", "IDNUMBER.CNT", "ZOR.LOG"});
  const InDirectory here(dir.Path());
  zor::persons::PersonRecord person;
  person.Name = "Berger";
  person.Vorname = "Klaus";
  person.BirthDay = 12;
  person.BirthMonth = 5;
  person.BirthYear = 1961;
  person.Male = true;
  person.PersonId = 1;
  WriteFile(dir.Path() / "PROBAND.DAT", zor::persons::WritePersonRecord(person));
  {
    Tmux t("./analyse", dir.Path());
    StartTestCommand(t);
    ASSERT_TRUE(t.WaitFor("durch ein Paßwort schützen?")) << t.Screen();
    t.Keys("n");
    ASSERT_TRUE(t.WaitFor("Es steht kein abgebrochener Test")) << t.Screen();
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("Es folgen 24 Fragen")) << t.Screen();
    t.Keys("Enter");
    Answer(t, 1, 12);
    ASSERT_TRUE(t.WaitFor("Frage/Aussage Nummer 13:")) << t.Screen();
    RunShellKill("HUP", t.Pid());  // the terminal window is closed
    ASSERT_TRUE(t.WaitDead()) << t.Screen();
  }
  ExpectAnswered(12);
  {
    Tmux t("./analyse", dir.Path());
    StartTestCommand(t);
    ASSERT_TRUE(t.WaitFor("davon bereits beantwortet: 12 Fragen")) << t.Screen();
    t.Keys("Enter");
    Answer(t, 13, 20);
    ASSERT_TRUE(t.WaitFor("Frage/Aussage Nummer 21:")) << t.Screen();
    RunShellKill("KILL", t.Pid());  // no chance to do anything
    ASSERT_TRUE(t.WaitDead()) << t.Screen();
  }
  ExpectAnswered(20);
  Tmux t("./analyse", dir.Path());
  StartTestCommand(t);
  ASSERT_TRUE(t.WaitFor("davon bereits beantwortet: 20 Fragen")) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Frage/Aussage Nummer 21:")) << t.Screen();
}

}  // namespace
