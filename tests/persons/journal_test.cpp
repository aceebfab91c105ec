// The journal of a running test: its slots, and a session killed at each
// system call of its stores and of the fold, replayed by the next start.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "analyse/persons/data_lock.h"
#include "analyse/persons/results_file.h"
#include "analyse/persons/results_journal.h"
#include "platform/files.h"
#include "tests/persons/fixtures.h"
#include "tests/support/temp_dir.h"

namespace zor::persons {
namespace {

using testing::MakeRun;
using testing::ResultFile;
using testing::RunGuarded;
using zor::testing::TempDir;

ResultRecord Answered(int answers) {
  ResultRecord r = MakeRun(4, 2, false);
  for (int q = 0; q < answers; ++q) r.Answers[static_cast<std::size_t>(q)] = static_cast<char>(AnswerByte(q + 1));
  return r;
}

TEST(JournalSlots, TheNewestWholeSlotCounts) {
  const std::string one = EncodeJournalSlot(1, Answered(1));
  const std::string two = EncodeJournalSlot(2, Answered(2));
  std::string journal = one + std::string(kJournalSlotSize - one.size(), '\0') + two;
  ASSERT_TRUE(NewestJournalRecord(journal).has_value());
  EXPECT_EQ(*NewestJournalRecord(journal), Answered(2));
  // The newer slot torn by a power cut: the older one is what is left.
  std::string torn = journal;
  torn[kJournalSlotSize + 200] ^= 0x55;
  EXPECT_EQ(*NewestJournalRecord(torn), Answered(1));
  // Slot 0 may hold the newer record as well.
  const std::string three = EncodeJournalSlot(3, Answered(3));
  std::string turned = three + std::string(kJournalSlotSize - three.size(), '\0') + two;
  EXPECT_EQ(*NewestJournalRecord(turned), Answered(3));
  torn[10] ^= 0x55;
  EXPECT_FALSE(NewestJournalRecord(torn).has_value());
  EXPECT_FALSE(NewestJournalRecord("").has_value());
  EXPECT_FALSE(NewestJournalRecord(journal.substr(0, 300)).has_value());
}

constexpr int kStores = 3;

std::string Others() { return ResultFile({MakeRun(1, 1, true), MakeRun(2, 3, false)}); }

// The run is in the file; three answers are stored, then the run is folded.
void Stores() {
  std::int32_t at = 0;
  for (int k = 1; k <= kStores; ++k) at = RewriteRun(at, Answered(k));
  FoldResultsJournal();
}

void StartFiles() {
  TempDir::WriteFile("RESULTS.DAT", WriteResultRecord(Answered(0)) + Others());
  CloseDataLocks();
}

TEST(Journal, AKillAtEverySystemCallLosesNoStoredAnswer) {
  // A clean run tells the number of each store's first write: the journal's.
  std::vector<std::uint64_t> journalWrite;
  std::uint64_t total = 0;
  {
    TempDir dir;
    StartFiles();
    std::uint64_t before = 0;
    platform::SetFileFaultHook([&](platform::FileOp op, std::uint64_t n) {
      if (op == platform::FileOp::Write && n > before) {
        journalWrite.push_back(n);
        before = ~0ull;  // only the first write of each store
      }
      return 0;
    });
    std::int32_t at = 0;
    for (int k = 1; k <= kStores; ++k) {
      before = platform::FileOpCount();
      at = RewriteRun(at, Answered(k));
    }
    FoldResultsJournal();
    total = platform::FileOpCount();
    platform::SetFileFaultHook({});
  }
  ASSERT_EQ(journalWrite.size(), static_cast<std::size_t>(kStores));

  for (std::uint64_t n = 1; n <= total + 1; ++n) {
    SCOPED_TRACE("killed at operation " + std::to_string(n));
    TempDir dir;
    StartFiles();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      platform::KillAtNthFileOp(n, [] { ::_exit(9); });
      RunGuarded([] { Stores(); });
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // What the next start finds: the journal replayed, the run found by its
    // identity and holding every answer whose store had begun.
    CloseDataLocks();
    EXPECT_FALSE(RunGuarded([] { ReplayResultsJournals(); }).stopped);
    int stored = 0;
    for (const std::uint64_t w : journalWrite) stored += w < n ? 1 : 0;
    EXPECT_EQ(TempDir::ReadFile("RESULTS.DAT"), WriteResultRecord(Answered(stored)) + Others()) << stored;
    for (const auto& e : std::filesystem::directory_iterator(".")) {
      const std::string name = e.path().filename().string();
      if (!name.starts_with(".RESULTS.DAT.journal-")) continue;
      EXPECT_EQ(std::filesystem::file_size(e.path()), 0u) << "a journal with content was not replayed";
    }
  }
}

// A journal whose run is no longer in RESULTS.DAT (the file replaced by hand)
// puts the run at the front again; a damaged journal is removed unread.
TEST(Journal, ReplayPutsALostRunAtTheFrontAndDropsADamagedJournal) {
  TempDir dir;
  StartFiles();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RunGuarded([] { RewriteRun(0, Answered(2)); });
    ::_exit(0);  // killed before the fold, as far as the journal knows
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  TempDir::WriteFile("RESULTS.DAT", Others());
  TempDir::WriteFile(".RESULTS.DAT.journal-1-broken", std::string(600, 'x'));
  CloseDataLocks();
  EXPECT_FALSE(RunGuarded([] { ReplayResultsJournals(); }).stopped);
  EXPECT_EQ(TempDir::ReadFile("RESULTS.DAT"), WriteResultRecord(Answered(2)) + Others());
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    EXPECT_FALSE(e.path().filename().string().starts_with(".RESULTS.DAT.journal-")) << e.path();
  }
}

}  // namespace
}  // namespace zor::persons
