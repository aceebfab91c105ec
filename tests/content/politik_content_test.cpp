// "Politik und Gesellschaft" against its report script: the questions each
// section reads are there, always asked, raise that section's letter and
// share their group's answer set; the report texts are exactly the blocks the
// script can write, none said twice, and none uses a pole word of the
// summary as a word about the person. The script's groups and blocks are
// written out here from the script itself, independently of the report code.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/content_source.h"

namespace zor::testing {
namespace {

const TestContent& Politik() { return Content("POLITIK"); }

const std::vector<QuestionGroup> kGroups = {
    {'G', {26, 33}}, {'G', {29, 32}}, {'G', {27, 34}}, {'G', {43}}, {'G', {108}}, {'G', {106}},
    {'S', {70, 73}}, {'S', {77}}, {'S', {68, 71, 75}}, {'S', {112}}, {'S', {15, 60}}, {'S', {69, 126}},
    {'A', {15, 23}}, {'A', {148}},
    {'R', {50, 53, 55, 57}}, {'R', {56}},
    {'E', {87}}, {'E', {85}}, {'E', {80}}, {'E', {142}},
    {'L', {13, 14}}, {'L', {61, 95, 96}}, {'L', {93}},
    {'P', {111}}, {'P', {146}},
};

// Both ends are included: Range(120, 125) gives six numbers. If from is greater than to, the
// result is empty.
std::vector<int> Range(int from, int to) {
  std::vector<int> r;
  for (int b = from; b <= to; ++b) r.push_back(b);
  return r;
}

// Each section starts at its own multiple of 100 and 1000 stands apart from them. The set drops
// repeats, so a number entered twice in this table would go unnoticed.
std::set<int> ScriptBlocks() {
  const std::vector<std::vector<int>> parts = {
      Range(100, 104), Range(110, 114), Range(120, 125), {130, 131, 132}, Range(140, 144),      // G
      Range(200, 204), Range(210, 214), Range(220, 225), {230, 231, 232}, {240, 241, 242},      // S
      Range(300, 304), {310, 311, 312}, {320, 321, 322},                                        // A
      Range(400, 404), Range(410, 414), {420, 421},                                             // R
      Range(500, 504), {510, 511, 512}, {520, 521, 522}, {530},                                 // E
      Range(600, 604), Range(610, 614), Range(620, 624),                                        // L
      Range(700, 704), {710, 711, 712}, {720, 721, 722},                                        // P
      {1000},
  };
  std::set<int> all;
  for (const auto& p : parts) all.insert(p.begin(), p.end());
  return all;
}

TEST(PolitikContent, HundredFiftyFiveQuestionsNumberedInFileOrder) {
  ExpectReadCleanly(Politik());
  EXPECT_EQ(Politik().questionnaire.code, "POLITIK");
  ExpectQuestionsInFileOrder(Politik(), 155);
}

TEST(PolitikContent, EveryQuestionReadRaisesItsSectionAndIsAlwaysAsked) {
  ExpectGroupsCountForward(Politik(), kGroups);
}

TEST(PolitikContent, QuestionsCountOnTheSevenLettersOnlyAndSetsRunFourToZero) {
  for (const auto& [n, q] : Politik().Questions()) {
    const std::string letters = Politik().Letters(n);
    // 15 is read by the Sozialismus and the Rassismus sections.
    if (n == 15) {
      EXPECT_EQ(letters, "AS");
      continue;
    }
    ASSERT_EQ(letters.size(), 1u) << n;
    EXPECT_NE(std::string("GARSLEP").find(letters), std::string::npos) << n;
  }
  ExpectAnswerSetsRunFourToZero(Politik());
}

TEST(PolitikContent, TheCompiledIndexHoldsExactlyTheBlocksTheScriptWrites) {
  ExpectExactlyTheseBlocks(Politik(), ScriptBlocks());
}

// The pole words stand under the bars of the summary as directions; a text
// that used one would pass it on as a verdict on the person.
TEST(PolitikContent, TextsSayNothingTwiceAndUseNoPoleWord) {
  ExpectNoParagraphTwice(Politik());
  ExpectNoPoleWord(Politik(), {"streng", "großzügig", "anti", "rassistisch", "atheistisch", "religiös",
                               "kapitalistisch", "sozial", "liberal", "progressiv", "reaktionär", "kämpferisch",
                               "pazifistisch"});
}

}  // namespace
}  // namespace zor::testing
