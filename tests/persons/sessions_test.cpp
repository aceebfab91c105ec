// Several sessions in one data folder: real processes, each with its own
// opening of the lock file, registering persons and storing answers at the
// same moment. Nothing any of them was told is stored may be lost.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "analyse/persons/data_lock.h"
#include "analyse/persons/results_file.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "tests/persons/fixtures.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/session.h"
#include "tests/support/temp_dir.h"
#include "ui/screen.h"

namespace zor::persons {
namespace {

using namespace zor::literals;
using platform::headless::HeadlessBackend;
using testing::MakeRun;
using testing::Person;
using testing::RunGuarded;
using testing::StoppedWith;
using zor::testing::TempDir;

// Starts one process per body, all released at the same moment; each gets
// its own opening of the lock file, as separate programs would. True when
// every one ended normally.
bool RunTogether(const std::vector<std::function<void()>>& bodies) {
  int gate[2];
  if (::pipe(gate) != 0) return false;
  std::vector<pid_t> children;
  for (const auto& body : bodies) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
      ::close(gate[1]);
      char c = 0;
      (void)!::read(gate[0], &c, 1);
      CloseDataLocks();
      const auto outcome = RunGuarded(body);
      ::_exit(outcome.stopped ? 1 : 0);
    }
    children.push_back(child);
  }
  ::close(gate[0]);
  ::close(gate[1]);  // everyone reads the end of the pipe at once
  bool ok = true;
  for (const pid_t child : children) {
    int status = 0;
    ok = ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
  }
  return ok;
}

TEST(Sessions, RegistrationsAtTheSameMomentKeepEveryPersonWithAnIdentifierOfItsOwn) {
  TempDir dir;
  constexpr int kSessions = 6;
  constexpr int kEach = 8;
  std::vector<std::function<void()>> bodies;
  for (int s = 0; s < kSessions; ++s) {
    bodies.emplace_back([s] {
      for (int i = 0; i < kEach; ++i) {
        PersonRecord p = Person("S" + std::to_string(s), "P" + std::to_string(i), 0);
        AppendPerson(p);
      }
    });
  }
  ASSERT_TRUE(RunTogether(bodies));
  std::vector<PersonRecord> persons;
  ASSERT_TRUE(ReadPersons(persons));
  ASSERT_EQ(persons.size(), static_cast<std::size_t>(kSessions * kEach));
  std::set<std::int16_t> ids;
  std::set<std::string> names;
  for (const PersonRecord& p : persons) {
    ids.insert(p.PersonId);
    names.insert(p.Name + "/" + p.Vorname);
  }
  EXPECT_EQ(ids.size(), persons.size()) << "two persons share an identifier";
  EXPECT_EQ(names.size(), persons.size());
  EXPECT_EQ(*ids.begin(), 1);
  EXPECT_EQ(*ids.rbegin(), kSessions * kEach);
  EXPECT_EQ(TempDir::ReadFile("IDNUMBER.CNT"), WriteIdCounter(kSessions * kEach + 1));
}

// Each session answers its own person's run while another keeps putting
// new runs at the front (which shifts every position): every answer of
// every run is in the file afterwards.
TEST(Sessions, AnswersAtTheSameMomentAreAllStored) {
  TempDir dir;
  constexpr int kAnswering = 4;
  constexpr int kAnswers = 25;
  constexpr int kInserted = 15;
  TempDir::WriteFile("RESULTS.DAT", testing::ResultFile({MakeRun(99, 1, true)}));
  std::vector<std::function<void()>> bodies;
  for (int s = 1; s <= kAnswering; ++s) {
    bodies.emplace_back([s] {
      ResultRecord run = MakeRun(s, 2, false);
      std::int32_t at = StoreRun(kNewRun, run);
      for (int q = 0; q < kAnswers; ++q) {
        run.Answers[static_cast<std::size_t>(q)] = static_cast<char>(AnswerByte(q % 5));
        at = StoreRun(at, run);
      }
      FoldResultsJournal();
    });
  }
  bodies.emplace_back([] {
    for (int i = 0; i < kInserted; ++i) InsertNewRun(MakeRun(100 + i, 1, true));
  });
  ASSERT_TRUE(RunTogether(bodies));
  std::vector<ResultRecord> runs;
  ASSERT_TRUE(ReadResults(runs));
  EXPECT_EQ(runs.size(), static_cast<std::size_t>(1 + kAnswering + kInserted));
  for (int s = 1; s <= kAnswering; ++s) {
    int found = 0;
    for (const ResultRecord& r : runs) {
      if (r.PersonId != s) continue;
      ++found;
      for (int q = 0; q < kAnswers; ++q) {
        EXPECT_EQ(static_cast<std::uint8_t>(r.Answers[static_cast<std::size_t>(q)]), AnswerByte(q % 5))
            << "person " << s << " question " << q + 1;
      }
    }
    EXPECT_EQ(found, 1) << "person " << s;
  }
  // Outside a running test RESULTS.DAT alone is complete: no journal stays.
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    EXPECT_FALSE(e.path().filename().string().starts_with(".RESULTS.DAT.journal-")) << e.path();
  }
}

// A child that holds a lock until the parent writes a byte to it.
struct Holder {
  pid_t pid = -1;
  int release = -1;
};

Holder HoldInChild(const std::function<void()>& take) {
  int ready[2], release[2];
  if (::pipe(ready) != 0 || ::pipe(release) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    CloseDataLocks();
    take();
    (void)!::write(ready[1], "x", 1);
    char c = 0;
    (void)!::read(release[0], &c, 1);
    ::_exit(0);
  }
  char c = 0;
  (void)!::read(ready[0], &c, 1);
  ::close(ready[0]);
  ::close(ready[1]);
  ::close(release[0]);
  return {child, release[1]};
}

void Release(Holder& h) {
  (void)!::write(h.release, "x", 1);
  ::close(h.release);
  int status = 0;
  ::waitpid(h.pid, &status, 0);
}

TEST(Sessions, APersonsTestRunsInOneSessionAtATime) {
  TempDir dir;
  CloseDataLocks();
  Holder h = HoldInChild([] { ASSERT_TRUE(LockPersonForTest(7)); });
  EXPECT_FALSE(LockPersonForTest(7));
  EXPECT_TRUE(LockPersonForTest(8));  // another person is free
  UnlockPersonForTest();
  Release(h);
  EXPECT_TRUE(LockPersonForTest(7));  // the other session has ended
  UnlockPersonForTest();
}

// The lock file is never a link nor anything but a regular file: planted in
// its place, it is refused, what it points to stays as it was, and the
// sessions lock the data file itself instead.
TEST(Sessions, ALinkInPlaceOfTheLockFileIsRefused) {
  TempDir dir;
  TempDir::WriteFile("target", "untouched");
  TempDir::WriteFile("RESULTS.DAT", testing::ResultFile({MakeRun(1, 1, true)}));
  ASSERT_EQ(::symlink("target", "ANALYSE.LCK"), 0);
  platform::LockFile lock;
  EXPECT_EQ(lock.Open("ANALYSE.LCK", "RESULTS.DAT").error, ELOOP);
  std::filesystem::remove("ANALYSE.LCK");
  ASSERT_EQ(::mkfifo("ANALYSE.LCK", 0600), 0);
  EXPECT_FALSE(lock.Open("ANALYSE.LCK", "RESULTS.DAT").ok());
  CloseDataLocks();
  Holder h = HoldInChild([] { static DataFilesLock held(true, "held"); });
  platform::LockFile data;
  ASSERT_TRUE(data.OpenExisting("RESULTS.DAT").ok());
  EXPECT_EQ(data.TryLock(0, 1, true), EAGAIN) << "the data file itself is locked";
  Release(h);
  EXPECT_EQ(data.TryLock(0, 1, true), 0);
  EXPECT_EQ(TempDir::ReadFile("target"), "untouched");
}

// The lock file takes the data file's mode and group: made 0600 before
// there was a RESULTS.DAT, it follows it once it is there.
TEST(Sessions, TheLockFileFollowsTheModeOfTheData) {
  TempDir dir;
  platform::LockFile lock;
  ASSERT_TRUE(lock.Open("ANALYSE.LCK", "RESULTS.DAT").ok());
  struct stat st {};
  ASSERT_EQ(::stat("ANALYSE.LCK", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  TempDir::WriteFile("RESULTS.DAT", "");
  ASSERT_EQ(::chmod("RESULTS.DAT", 0660), 0);
  ASSERT_TRUE(lock.Open("ANALYSE.LCK", "RESULTS.DAT").ok());
  ASSERT_EQ(::stat("ANALYSE.LCK", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0660u);
}

// In a folder that takes no new file the data file itself is locked, so
// two sessions there still keep out of each other's way.
TEST(Sessions, AReadOnlyFolderLocksTheDataFileItself) {
  TempDir dir;
  const int failed = zor::testing::AsOrdinaryUser([] {
    if (::mkdir("ro", 0755) != 0 || ::chdir("ro") != 0) return 1;
    TempDir::WriteFile("RESULTS.DAT", testing::ResultFile({MakeRun(1, 1, true)}));
    if (::chmod(".", 0555) != 0) return 2;
    CloseDataLocks();
    Holder h = HoldInChild([] { static DataFilesLock held(true, "held"); });
    platform::LockFile data;
    if (!data.OpenExisting("RESULTS.DAT").ok()) return 3;
    const int busy = data.TryLock(0, 1, true);
    Release(h);
    if (busy != EAGAIN) return 4;
    if (std::filesystem::exists("ANALYSE.LCK")) return 5;
    ::chmod(".", 0755);
    return 0;
  });
  EXPECT_EQ(failed, 0) << "check " << failed;
}

// Runs body in the scripted session; false when it ended through the stop.
bool RunScripted(HeadlessBackend& s, const std::function<void()>& body) {
  bool finished = false;
  zor::testing::RunSession(s, [&] {
    platform::ResetScreen();
    platform::FlushKeys();
    ui::InitScreen();
    body();
    finished = true;
    return 0;
  });
  return finished;
}

// A session that waits for the data files says nothing for two seconds,
// then why it waits; it goes on when the other lets go.
TEST(Sessions, AWaitOfMoreThanTwoSecondsIsExplainedAndGoesOn) {
  TempDir dir;
  CloseDataLocks();
  static std::optional<DataFilesLock> held;
  Holder h = HoldInChild([] { held.emplace(true, "held"); });
  HeadlessBackend s;
  const auto since = std::chrono::steady_clock::now();
  double shownAfter = 0;
  s.ExpectText("Die Datendateien werden gerade von einem anderen Programm benutzt.")
      .ExpectText("Bitte warten ...")
      .Do([&] {
        shownAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
        Release(h);
      });
  PersonRecord p = Person("Warte", "Walter", 0);
  EXPECT_TRUE(RunScripted(s, [&] { AppendPerson(p); }));
  EXPECT_GE(shownAfter, 2.0);
  std::vector<PersonRecord> persons;
  ASSERT_TRUE(ReadPersons(persons));
  ASSERT_EQ(persons.size(), 1u);
  EXPECT_EQ(persons[0].Name, "Warte");
}

// Esc while waiting ends the program through the write-error stop of the
// file at stake: nothing that was not stored is called stored.
TEST(Sessions, EscWhileWaitingStopsWithTheFilesWriteError) {
  TempDir dir;
  CloseDataLocks();
  static std::optional<DataFilesLock> held;
  Holder h = HoldInChild([] { held.emplace(true, "held"); });
  HeadlessBackend s;
  s.ExpectText("Bitte warten ...").Esc();
  PersonRecord p = Person("Warte", "Walter", 0);
  EXPECT_FALSE(RunScripted(s, [&] { AppendPerson(p); }));
  EXPECT_NE(s.LastWords().find("Fehler beim Schreiben in Datei PROBAND.DAT"_cp), std::string::npos) << s.LastWords();
  Release(h);
  EXPECT_FALSE(TempDir::Exists("PROBAND.DAT"));
  CloseDataLocks();
}

}  // namespace
}  // namespace zor::persons
