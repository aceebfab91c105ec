/*
 * Loads answer-set files from a temporary current directory and checks which sets can be found
 * afterwards. SetsFile strings encoded records together, LoadAnswerSets reads them by test code,
 * and FindAnswerSet looks at the table that load left behind. That table outlives a single load,
 * so a test must load its own files before it looks anything up.
 */
#include "analyse/testrun/answer_sets.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "tests/testrun/fixtures.h"

namespace zor::testrun {
namespace {

using testing::FiveAnswers;
using testing::PlainSet;
using zor::testing::TempDir;

std::string SetsFile(std::initializer_list<AnswerSetRecord> sets) {
  std::string bytes;
  for (const AnswerSetRecord& s : sets) bytes += WriteAnswerSetRecord(s);
  return bytes;
}

// Runs LoadAnswerSets on the headless backend; the last words if it stopped the program.
std::string LoadStopping(const std::string& code) {
  platform::headless::HeadlessBackend session;
  // Set only once LoadAnswerSets has returned, so it tells a normal return from a stop inside the
  // call.
  bool finished = false;
  session.Run([&] {
    LoadAnswerSets(code);
    finished = true;
    return 0;
  });
  return finished ? std::string() : session.LastWords();
}

// Set 2 is in both files: its count of 2 instead of 5 shows that it was replaced, not kept.
TEST(LoadAnswerSets, ASecondRunReleasesEverySetOfTheFirst) {
  TempDir dir;
  TempDir::WriteFile("EXTINT.A", SetsFile({FiveAnswers(1), FiveAnswers(2), FiveAnswers(5)}));
  TempDir::WriteFile("SEX.A", SetsFile({PlainSet(2, {{1, "ja"}, {0, "nein"}})}));
  LoadAnswerSets("EXTINT");
  EXPECT_NE(FindAnswerSet(1), nullptr);
  EXPECT_NE(FindAnswerSet(5), nullptr);
  LoadAnswerSets("SEX");
  EXPECT_EQ(FindAnswerSet(1), nullptr);
  EXPECT_EQ(FindAnswerSet(5), nullptr);
  ASSERT_NE(FindAnswerSet(2), nullptr);
  EXPECT_EQ(FindAnswerSet(2)->count, 2);
}

TEST(LoadAnswerSets, SkipsBadIdsAndCountsAndKeepsTheLastOfTwins) {
  TempDir dir;
  AnswerSetRecord zeroCount = FiveAnswers(3);
  // PlainSet derives the count from the answer list, so a count that does not fit has to be set by
  // hand afterwards.
  zeroCount.count = 0;
  AnswerSetRecord eight = FiveAnswers(4);
  eight.count = 8;
  AnswerSetRecord twin = PlainSet(1, {{1, "ja"}, {0, "nein"}});
  // Set 1 comes twice, first with five answers and then with two, so a count of 2 means the later
  // one won. Set 100 stands last to show that reading goes on after the skipped records.
  TempDir::WriteFile("EXTINT.A", SetsFile({FiveAnswers(0), FiveAnswers(101), FiveAnswers(-3), zeroCount, eight,
                                           FiveAnswers(1), twin, FiveAnswers(100)}));
  LoadAnswerSets("EXTINT");
  for (int id : {0, 3, 4, 101, -3}) EXPECT_EQ(FindAnswerSet(id), nullptr) << id;
  ASSERT_NE(FindAnswerSet(1), nullptr);
  EXPECT_EQ(FindAnswerSet(1)->count, 2);
  EXPECT_NE(FindAnswerSet(100), nullptr);
}

TEST(LoadAnswerSets, MissingOrCutFileStopsWithItsMessage) {
  TempDir dir;
  using namespace zor::literals;
  EXPECT_NE(LoadStopping("EXTINT").find("Datei EXTINT.A kann nicht gelesen werden."), std::string::npos);
  // The four extra bytes leave an incomplete second record behind a whole one.
  TempDir::WriteFile("EXTINT.A", SetsFile({FiveAnswers(1)}) + "kurz");
  EXPECT_NE(LoadStopping("EXTINT").find("Datei EXTINT.A kann nicht gelesen werden."), std::string::npos);
  TempDir::WriteFile("EXTINT.A", SetsFile({FiveAnswers(1)}));
  EXPECT_EQ(LoadStopping("EXTINT"), "");
}

}  // namespace
}  // namespace zor::testrun
