// What each script can write and read, held against the reports themselves:
// runs over many answer patterns write only listed blocks and, together,
// every listed block; answers to questions that are not listed never change
// a report.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "tests/evaluation/report_run.h"

namespace zor::evaluation {
namespace {

using namespace testing;
using zor::testing::TempDir;

// One run's record: answers of one of a few kinds (spread, leaning high or
// low, all-or-nothing), a few left unanswered, any Score40 on every letter.
ResultRecord RandomRecord(std::mt19937& rng) {
  // The starting answers are all overwritten below; what stays from here is the completed flag and
  // the maximum of 40.
  ResultRecord r = Answered(0);
  const int kind = static_cast<int>(rng() % 4);
  for (int q = 1; q <= static_cast<int>(persons::kAnswersLength); ++q) {
    int value = static_cast<int>(rng() % 5);
    // The larger of two draws makes a 4 come up in 9 of 25 cases instead of 1 in 5; the smaller of
    // two does the same for 0 in the next kind.
    if (kind == 1) value = std::max(value, static_cast<int>(rng() % 5));
    if (kind == 2) value = std::min(value, static_cast<int>(rng() % 5));
    if (kind == 3) value = rng() % 2 == 0 ? 0 : 4;
    SetAnswer(r, q, value);
    // This must follow SetAnswer, which writes the same byte and would undo the mark.
    if (rng() % 40 == 0) SetNotAnswered(r, q);
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) SetScore40(r, letter, static_cast<int>(rng() % 41));
  return r;
}

class ReportLists : public ::testing::TestWithParam<int> {};

TEST_P(ReportLists, RunsWriteExactlyTheListedBlocks) {
  const int testNo = GetParam();
  const std::vector<std::int16_t> listed = ReportBlockNumbers(testNo);
  // Sorted and without equal neighbours means strictly ascending, so building the set below loses
  // nothing.
  ASSERT_TRUE(std::is_sorted(listed.begin(), listed.end()));
  ASSERT_EQ(std::adjacent_find(listed.begin(), listed.end()), listed.end());
  const std::set<int> allowed(listed.begin(), listed.end());

  TempDir dir;
  // A fixed seed for each test number makes a failing run repeatable. RandomRecord takes
  // remainders of the raw draws, as the standard distributions may give other values with another
  // library.
  std::mt19937 rng(static_cast<unsigned>(1000 + testNo));
  std::set<int> seen;
  // The text files are written in the first run and reused afterwards, since the directory lives
  // as long as the loop.
  for (int run = 0; run < 250; ++run) {
    const bool male = run % 2 == 0;
    for (int block : WrittenBlocks(RunReport(testNo, RandomRecord(rng), male))) {
      EXPECT_TRUE(allowed.count(block)) << "block " << block << " written but not listed";
      seen.insert(block);
    }
  }
  std::vector<int> never;
  // Listed 1, 2, 3 with 1 and 3 seen leaves 2. Both inputs are sets and so already sorted, as
  // set_difference requires.
  std::set_difference(allowed.begin(), allowed.end(), seen.begin(), seen.end(), std::back_inserter(never));
  EXPECT_EQ(never, std::vector<int>{}) << "listed blocks that no run wrote";
}

// Each run makes three reports from one record: unchanged, with the unlisted answers changed, and
// with the listed ones changed. The first two must be equal and the third must differ.
TEST_P(ReportLists, OnlyListedQuestionsChangeTheReport) {
  const int testNo = GetParam();
  std::set<int> read;
  for (const QuestionRead& q : ReportQuestionReads(testNo)) {
    EXPECT_GE(q.question, 1);
    EXPECT_LE(q.question, static_cast<int>(persons::kAnswersLength));
    EXPECT_TRUE(q.letter >= 'A' && q.letter <= 'Z');
    read.insert(q.question);
  }
  TempDir dir;
  std::mt19937 rng(static_cast<unsigned>(2000 + testNo));
  for (int run = 0; run < 12; ++run) {
    const ResultRecord base = RandomRecord(rng);
    ResultRecord other = base;
    ResultRecord listedOnly = base;
    for (int q = 1; q <= static_cast<int>(persons::kAnswersLength); ++q) {
      // Each question is changed in exactly one of the two copies, so a difference in a report can
      // be traced to one group.
      ResultRecord& changed = read.count(q) ? listedOnly : other;
      const auto state = static_cast<std::uint8_t>(base.Answers[static_cast<std::size_t>(q - 1)]);
      // Values are mirrored, 0 with 4 and 1 with 3, while a 2 stays 2. An unanswered question
      // becomes a 2, so its state changes too.
      SetAnswer(changed, q, persons::IsAnswered(state) ? 4 - persons::AnswerValue(state) : 2);
    }
    const bool male = run % 2 == 0;
    const std::string report = RunReport(testNo, base, male);
    EXPECT_EQ(RunReport(testNo, other, male), report) << "run " << run;
    // Without this check the test would also pass if the report ignored the answers altogether.
    EXPECT_NE(RunReport(testNo, listedOnly, male), report) << "run " << run;
  }
}

INSTANTIATE_TEST_SUITE_P(Tests, ReportLists, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& info) { return std::string(testrun::FindTest(info.param)->code); });

// Questions that two sections read are listed on both letters.
TEST(ReportLists, SharedQuestionsCountOnEveryLetterThatReadsThem) {
  // Single entries sit among the pairs; each row is looked up by itself, and further reads in the
  // list do no harm.
  const struct {
    int testNo;
    int question;
    char letter;
  } cases[] = {{3, 15, 'S'}, {3, 15, 'A'}, {4, 22, 'A'}, {4, 22, 'S'}, {2, 15, 'A'}, {2, 15, 'I'},
               {2, 62, 'H'}, {2, 62, 'S'}, {2, 76, 'B'}, {2, 67, 'S'}, {2, 116, 'R'}, {5, 191, 'A'}};
  for (const auto& c : cases) {
    const auto reads = ReportQuestionReads(c.testNo);
    EXPECT_TRUE(std::any_of(reads.begin(), reads.end(),
                            [&](const QuestionRead& r) { return r.question == c.question && r.letter == c.letter; }))
        << c.testNo << " " << c.question << c.letter;
  }
}

TEST(ReportLists, NothingForOtherTestNumbers) {
  // Zero, the first number past the last test, and a negative one.
  for (int testNo : {0, 6, -3}) {
    EXPECT_TRUE(ReportBlockNumbers(testNo).empty());
    EXPECT_TRUE(ReportQuestionReads(testNo).empty());
  }
}

}  // namespace
}  // namespace zor::evaluation
