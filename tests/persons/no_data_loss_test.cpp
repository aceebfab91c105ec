// A person is registered and a run is stored, then resumed and stored again,
// while the n-th write, sync or rename of the file helpers fails or the
// process dies at that point, for every n. Afterwards every data file must be
// one of its complete states: the old one or the new one.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>

#include "analyse/persons/results_file.h"
#include "platform/files.h"
#include "tests/persons/fixtures.h"
#include "tests/support/temp_dir.h"

namespace zor::persons {
namespace {

using testing::MakeRun;
using testing::Person;
using testing::RunGuarded;
using testing::StoppedWith;
using zor::testing::TempDir;
using namespace zor::literals;

constexpr int kKilled = 77;

struct Start {
  bool partialRegister;  // a record cut short at the end of PROBAND.DAT
};
void PrintTo(const Start& s, std::ostream* out) { *out << (s.partialRegister ? "partial record at end" : "whole records"); }

class NoDataLoss : public ::testing::TestWithParam<Start> {
 protected:
  void SetUp() override {
    oldCounter_ = WriteIdCounter(3);
    wholeRegister_ = WritePersonRecord(Person("Alt", "Anna"_cp, 1, false)) +
                     WritePersonRecord(Person("Älter"_cp, "Bernd", 2));
    oldRegister_ = wholeRegister_;
    if (GetParam().partialRegister) oldRegister_ += WritePersonRecord(Person("X", "Y", 9)).substr(0, 33);
    oldResults_ = WriteResultRecord(MakeRun(1, 1, true)) + WriteResultRecord(MakeRun(2, 3, false));

    newPerson_ = Person("Neu", "Nora", 3, false);
    newRun_ = MakeRun(3, 2, false);
    resumedRun_ = MakeRun(3, 2, true);
    newRegister_ = wholeRegister_ + WritePersonRecord(newPerson_);
    insertedResults_ = WriteResultRecord(newRun_) + oldResults_;
    resumedResults_ = WriteResultRecord(resumedRun_) + oldResults_;
  }
  void TearDown() override { platform::SetFileFaultHook({}); }

  void WriteStartFiles() const {
    TempDir::WriteFile("IDNUMBER.CNT", oldCounter_);
    TempDir::WriteFile("PROBAND.DAT", oldRegister_);
    TempDir::WriteFile("RESULTS.DAT", oldResults_);
  }

  // What a test run does with the files: the new person, the new run, and
  // the same run resumed later and completed.
  void Scenario() const {
    PersonRecord p = Person("Neu", "Nora", 0, false);
    AppendPerson(p);
    afterAppend_ = platform::FileOpCount();
    InsertNewRun(MakeRun(p.PersonId, 2, false));
    afterInsert_ = platform::FileOpCount();
    ResultRecord open;
    const std::int32_t at = FindOpenRun(p.PersonId, open);
    ASSERT_EQ(at, 0);
    RewriteRun(at, MakeRun(p.PersonId, 2, true));
    FoldResultsJournal();
  }

  // Each file is whole: one of the states the steps go through, and the
  // register holds the person before any run of it is stored.
  void ExpectCompleteFiles(const std::string& when) const {
    SCOPED_TRACE(when);
    const std::string counter = TempDir::ReadFile("IDNUMBER.CNT");
    EXPECT_TRUE(counter == oldCounter_ || counter == WriteIdCounter(4));
    const std::string reg = TempDir::ReadFile("PROBAND.DAT");
    EXPECT_TRUE(reg == oldRegister_ || reg == newRegister_) << reg.size() << " bytes";
    const std::string res = TempDir::ReadFile("RESULTS.DAT");
    EXPECT_TRUE(res == oldResults_ || res == insertedResults_ || res == resumedResults_)
        << res.size() << " bytes";
    if (res != oldResults_) {
      EXPECT_EQ(reg, newRegister_);
    }
  }

  // The next person registered on what is left gets an identifier of its
  // own, also where the counter could not be advanced.
  static void ExpectNextPersonHasItsOwnIdentifier() {
    std::vector<PersonRecord> persons;
    ASSERT_TRUE(ReadPersons(persons));
    const std::size_t before = persons.size();
    const auto again = RunGuarded([&] {
      ReplayResultsJournals();
      PersonRecord p = Person("Später"_cp, "Paul", 0);
      AppendPerson(p);
      InsertNewRun(MakeRun(p.PersonId, 1, false));
    });
    EXPECT_FALSE(again.stopped);
    ASSERT_TRUE(ReadPersons(persons));
    ASSERT_EQ(persons.size(), before + 1);
    EXPECT_EQ(persons.back().Name, "Später"_cp);
    std::set<std::int16_t> ids;
    for (const PersonRecord& p : persons) ids.insert(p.PersonId);
    EXPECT_EQ(ids.size(), persons.size()) << "an identifier was handed out twice";
    EXPECT_EQ(TempDir::ReadFile("PROBAND.DAT").size() % kPersonRecordSize, 0u);
    EXPECT_EQ(TempDir::ReadFile("RESULTS.DAT").size() % kResultRecordSize, 0u);
  }

  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(".")) names.insert(e.path().filename().string());
    return names;
  }

  std::string oldCounter_, wholeRegister_, oldRegister_, oldResults_;
  PersonRecord newPerson_;
  ResultRecord newRun_, resumedRun_;
  std::string newRegister_, insertedResults_, resumedResults_;
  mutable std::uint64_t afterAppend_ = 0, afterInsert_ = 0;
};

TEST_P(NoDataLoss, CleanRunGivesTheSameBytesAsTheSteps) {
  TempDir dir;
  WriteStartFiles();
  platform::SetFileFaultHook({});
  Scenario();
  EXPECT_EQ(TempDir::ReadFile("IDNUMBER.CNT"), WriteIdCounter(4));
  EXPECT_EQ(TempDir::ReadFile("PROBAND.DAT"), newRegister_);
  EXPECT_EQ(TempDir::ReadFile("RESULTS.DAT"), resumedResults_);
  EXPECT_EQ(Entries(), (std::set<std::string>{"ANALYSE.LCK", "IDNUMBER.CNT", "PROBAND.DAT", "RESULTS.DAT"}));
}

TEST_P(NoDataLoss, EveryFailingOperationLeavesCompleteFiles) {
  std::uint64_t total = 0, counterOps = 0, appendEnd = 0, insertEnd = 0;
  {
    TempDir dir;
    WriteStartFiles();
    platform::SetFileFaultHook({});
    NextPersonId();
    counterOps = platform::FileOpCount();
    WriteStartFiles();
    platform::SetFileFaultHook({});
    Scenario();
    total = platform::FileOpCount();
    appendEnd = afterAppend_;
    insertEnd = afterInsert_;
  }
  ASSERT_GT(counterOps, 0u);
  ASSERT_LT(counterOps, appendEnd);
  ASSERT_LT(appendEnd, insertEnd);
  ASSERT_LT(insertEnd, total);

  for (std::uint64_t n = 1; n <= total; ++n) {
    for (const int error : {ENOSPC, EIO}) {
      TempDir dir;
      WriteStartFiles();
      platform::FailNthFileOp(n, error);
      const auto outcome = RunGuarded([&] { Scenario(); });
      platform::SetFileFaultHook({});
      const std::string when = "operation " + std::to_string(n) + ", error " + std::to_string(error);
      ExpectCompleteFiles(when);
      SCOPED_TRACE(when);
      if (n <= counterOps) {
        // The counter is not worth a stop; the person and the run are stored.
        EXPECT_FALSE(outcome.stopped);
        EXPECT_EQ(TempDir::ReadFile("RESULTS.DAT"), resumedResults_);
      } else if (n <= appendEnd) {
        EXPECT_TRUE(StoppedWith(outcome, "Fehler beim Schreiben in Datei PROBAND.DAT"_cp));
        EXPECT_EQ(TempDir::ReadFile("RESULTS.DAT"), oldResults_);
      } else {
        EXPECT_TRUE(StoppedWith(outcome, "Fehler beim Schreiben der Datei \\RESULT.DAT"_cp));
      }
      // A failed replace takes its temporary file away again; only a
      // journal that holds the run whole may stay, for the next start.
      std::set<std::string> left = Entries();
      std::erase_if(left, [](const std::string& name) { return name.starts_with(".RESULTS.DAT.journal-"); });
      EXPECT_EQ(left, (std::set<std::string>{"ANALYSE.LCK", "IDNUMBER.CNT", "PROBAND.DAT", "RESULTS.DAT"}));
      ExpectNextPersonHasItsOwnIdentifier();
    }
  }
}

TEST_P(NoDataLoss, EveryKillLeavesCompleteFilesAndTheNextStartWorks) {
  std::uint64_t total = 0;
  {
    TempDir dir;
    WriteStartFiles();
    platform::SetFileFaultHook({});
    Scenario();
    total = platform::FileOpCount();
  }
  for (std::uint64_t n = 1; n <= total; ++n) {
    const std::string when = "killed at operation " + std::to_string(n);
    SCOPED_TRACE(when);
    TempDir dir;
    WriteStartFiles();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      platform::KillAtNthFileOp(n, [] { _exit(kKilled); });
      RunGuarded([&] { Scenario(); });
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kKilled);
    ExpectCompleteFiles(when);

    // Started again on what the killed process left: every file still reads
    // and the next registration and run are stored.
    ExpectNextPersonHasItsOwnIdentifier();
  }
}

INSTANTIATE_TEST_SUITE_P(Register, NoDataLoss, ::testing::Values(Start{false}, Start{true}),
                         [](const auto& info) { return info.param.partialRegister ? "PartialRecordAtEnd" : "Whole"; });

}  // namespace
}  // namespace zor::persons
