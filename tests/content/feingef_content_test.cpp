// The Feingefühl questionnaire against what its report reads: the question
// numbers, and for every question group of the report the letter it counts
// on, the direction and the shared answer set. The groups are written out
// here from the report's script, independently of the report code.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/content_source.h"

namespace zor::testing {
namespace {

const TestContent& Feingef() { return Content("FEINGEF"); }

const std::vector<QuestionGroup> kGroups = {
    {'A', {31, 52}}, {'A', {22}}, {'A', {66}}, {'A', {106, 109}}, {'A', {111}}, {'A', {108, 137}},
    {'D', {34}}, {'D', {76}}, {'D', {138}},
    {'L', {38, 40, 44}}, {'L', {118}}, {'L', {56, 69}}, {'L', {135}}, {'L', {36}}, {'L', {68}}, {'L', {73}},
    {'M', {2, 96, 98, 99}}, {'M', {97}}, {'M', {11}}, {'M', {90}}, {'M', {115, 133}}, {'M', {43}},
    {'S', {57, 58, 59}}, {'S', {54}}, {'S', {22, 26}}, {'S', {3}}, {'S', {9}}, {'S', {143}}, {'S', {16}},
};

// Every block number the report can write, per section as its script names
// them: the relative texts base+0..4, then the items' bands and branches.
const std::vector<std::pair<int, int>> kBlockRanges = {
    {100, 104}, {110, 112}, {120, 125}, {130, 132}, {140, 142}, {150, 153}, {160, 164},  // A
    {200, 204}, {210, 214}, {220, 225},                                                  // D
    {300, 304}, {310, 314}, {320, 322}, {330, 334}, {340, 348}, {350, 354}, {360, 362},  // L
    {400, 404}, {410, 414}, {420, 421}, {430, 431}, {435, 436}, {440, 444}, {450, 452},  // M
    {500, 504}, {510, 514}, {520, 525}, {530, 532}, {540, 542}, {550, 551},              // S
    {1000, 1000},                                                                        // summary
};

TEST(FeingefContent, HasQuestionsOneTo144InFileOrder) {
  ExpectReadCleanly(Feingef());
  EXPECT_EQ(Feingef().questionnaire.code, "FEINGEF");
  ExpectQuestionsInFileOrder(Feingef(), 144);
}

TEST(FeingefContent, EveryQuestionTheReportReadsCountsForwardOnItsSection) {
  ExpectGroupsCountForward(Feingef(), kGroups);
}

TEST(FeingefContent, QuestionsCountOnlyOnTheFiveLettersAndSetsRunFourToZero) {
  for (const auto& [n, q] : Feingef().Questions()) {
    const std::string letters = Feingef().Letters(n);
    // Question 22 is read by the Aggressivität and the Sensationslust sections.
    if (n == 22) {
      EXPECT_EQ(letters, "AS");
    } else {
      ASSERT_EQ(letters.size(), 1u) << n;
      EXPECT_NE(std::string("ADLMS").find(letters), std::string::npos) << n;
    }
  }
  ExpectAnswerSetsRunFourToZero(Feingef());
}

TEST(FeingefContent, ReportTextsHoldExactlyTheBlocksTheScriptCanWrite) {
  EXPECT_EQ(Feingef().report.code, "FEINGEF");
  std::set<int> expected;
  for (const auto& [first, last] : kBlockRanges)
    for (int b = first; b <= last; ++b) expected.insert(b);
  ExpectExactlyTheseBlocks(Feingef(), expected);
}

// The pole words stand under the bars of the summary as the two directions of
// a scale; a text that used one would hand it to the person as a verdict.
TEST(FeingefContent, NoReportTextUsesAPoleWord) {
  // a pole word with its endings: "aggressive", "flexibler"
  ExpectNoPoleWord(Feingef(),
                   {"friedlich", "aggressiv", "flexibel", "dogmatisch", "ehrgeizlos", "leistungsorientiert",
                    "einfühlsam", "manipulativ", "beherrscht", "sensationslustig"},
                   2);
}

}  // namespace
}  // namespace zor::testing
