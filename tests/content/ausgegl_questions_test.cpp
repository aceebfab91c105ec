// The questions of "Ausgeglichenheit" against what its report reads: every
// question a section reads is there, unconditioned, and raises that section's
// letter; the groups share one answer set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/content_source.h"

namespace zor::testing {
namespace {

const TestContent& Ausgegl() { return Content("AUSGEGL"); }

// The report's groups, section by section, as its script names them; the
// questions of one group are averaged together.
const std::vector<QuestionGroup> kGroups = {
    {'A', {32}}, {'A', {116, 39, 66, 184}}, {'A', {117}}, {'A', {37, 41, 43, 45}}, {'A', {34, 36}},
    {'A', {196}}, {'A', {191}},
    {'S', {38, 44, 57, 67}}, {'S', {46}}, {'S', {138}}, {'S', {102, 104, 107}},
    {'N', {23, 193}}, {'N', {58, 65, 69, 72}}, {'N', {159, 70}}, {'N', {170}}, {'N', {71, 89, 113}},
    {'N', {101}},
    {'E', {21, 30}}, {'E', {60}}, {'E', {53, 68}}, {'E', {56}}, {'E', {122}},
    {'G', {176, 195}}, {'G', {83, 150}}, {'G', {79}}, {'G', {149}},
    {'H', {200}}, {'H', {94}}, {'H', {6}}, {'H', {155}},
    {'Z', {129}}, {'Z', {144, 178}}, {'Z', {183}}, {'Z', {87}}, {'Z', {74}},
};

TEST(AusgeglQuestions, TwoHundredOneNumberedInFileOrder) {
  ExpectReadCleanly(Ausgegl());
  EXPECT_EQ(Ausgegl().questionnaire.code, "AUSGEGL");
  ExpectQuestionsInFileOrder(Ausgegl(), 201, 5);
}

TEST(AusgeglQuestions, EveryQuestionReadRaisesItsSectionAndIsAlwaysAsked) {
  ExpectGroupsCountForward(Ausgegl(), kGroups);
}

TEST(AusgeglQuestions, ScalesAndAnswerSetsFitTheReport) {
  const std::string letters = "ASNEGHZ";
  for (const auto& [n, q] : Ausgegl().Questions()) {
    const std::string on = Ausgegl().Letters(n);
    EXPECT_FALSE(on.empty()) << n;
    for (char l : on) EXPECT_NE(letters.find(l), std::string::npos) << n << " on " << l;
    EXPECT_FALSE(q->textMale.empty()) << n;
    EXPECT_FALSE(q->textFemale.empty()) << n;
  }
  ExpectAnswerSetsRunFourToZero(Ausgegl());
}

}  // namespace
}  // namespace zor::testing
