// The questions of "Ausgeglichenheit" against what its report reads: every
// question a section reads is there, unconditioned, and raises that section's
// letter; the groups share one answer set.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/zordata/questionnaire_source.h"

namespace zor::zordata {
namespace {

const std::string kSource = std::string(ZOR_DATA_DIR) + "/tests/ausgegl.yaml";
// The letters a question may carry weight on; a weight on another one fails the scales test below.
const std::string kLetters = "ASNEGHZ";

// Reads the questionnaire afresh for each test. Warnings count as failures too, and the collected
// messages are shown with them. The checks do not stop the test, so the caller still gets whatever
// was read.
TestSource Load() {
  TestSource test;
  std::ostringstream messages;
  Diagnostics diag(kSource, messages);
  EXPECT_TRUE(ReadTestSource(kSource, test, diag)) << messages.str();
  EXPECT_EQ(diag.Warnings(), 0) << messages.str();
  return test;
}

// Indexes the questions by number and leaves the headings out. Of two records with the same number
// the later one would win, which is why the numbering test walks the records themselves.
std::map<int, testrun::QuestionRecord> Questions(const TestSource& test) {
  std::map<int, testrun::QuestionRecord> byNumber;
  for (const auto& rec : test.records)
    if (rec.IsQuestion()) byNumber[rec.number] = rec;
  return byNumber;
}

// Weights lie in alphabetical order, A at 0 and S at 18; the letter must be a capital from A to Z.
int WeightOn(const testrun::QuestionRecord& q, char letter) {
  return q.Weight[static_cast<std::size_t>(letter - 'A')];
}

// The report's groups, section by section, as its script names them; the
// questions of one group are averaged together.
struct Group {
  char letter;
  std::vector<int> questions;
};
// One letter spans several groups, and these stay apart because the answer set is compared within
// a group, not across a section.
const std::vector<Group> kGroups = {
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
  const TestSource test = Load();
  EXPECT_EQ(test.code, "AUSGEGL");
  std::vector<int> order;
  int headings = 0;
  for (const auto& rec : test.records) {
    if (rec.IsQuestion()) order.push_back(rec.number);
    else ++headings;
  }
  // Stops here on a wrong count; 201 questions also guarantee that records is not empty when
  // front() is called below.
  ASSERT_EQ(order.size(), 201u);
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int>(i) + 1);
  EXPECT_FALSE(test.records.front().IsQuestion()) << "the test opens with its first topic";
  EXPECT_GE(headings, 5);
}

TEST(AusgeglQuestions, EveryQuestionReadRaisesItsSectionAndIsAlwaysAsked) {
  const TestSource test = Load();
  const auto byNumber = Questions(test);
  for (const Group& g : kGroups) {
    // The group's first question sets the answer set that the others must share, since answers
    // averaged together need the same values.
    const int set = byNumber.at(g.questions.front()).AnswerSetId;
    for (int n : g.questions) {
      ASSERT_TRUE(byNumber.count(n)) << n;
      const testrun::QuestionRecord& q = byNumber.at(n);
      // Must be positive: a negative weight would lower the section's letter.
      EXPECT_GT(WeightOn(q, g.letter), 0) << "question " << n << " on " << g.letter;
      // A condition is a scale letter from A to Z; a value outside that range means the question
      // is asked unconditionally.
      EXPECT_TRUE(q.ConditionScale < 'A' || q.ConditionScale > 'Z') << "question " << n << " is gated";
      EXPECT_EQ(q.AnswerSetId, set) << "question " << n << " leaves its group's answer set";
    }
  }
}

TEST(AusgeglQuestions, ScalesAndAnswerSetsFitTheReport) {
  const TestSource test = Load();
  for (const auto& [n, q] : Questions(test)) {
    int scales = 0;
    for (int i = 0; i < 26; ++i) {
      // Unlike the test above, this one accepts negative weights: whatever is not zero counts as a
      // scale and must belong to the seven letters.
      if (q.Weight[static_cast<std::size_t>(i)] == 0) continue;
      ++scales;
      EXPECT_NE(kLetters.find(static_cast<char>('A' + i)), std::string::npos) << n;
    }
    // A question without a weight would have no effect on the scales.
    EXPECT_GE(scales, 1) << n;
    EXPECT_EQ(q.textMale.empty(), false) << n;
    EXPECT_FALSE(q.textFemale.empty()) << n;
  }
  for (const auto& set : test.answerSets) {
    EXPECT_EQ(set.maximum, 4);
    ASSERT_EQ(set.count, 5);
    // Values fall from the first answer to the last: 4, 3, 2, 1, 0, so the first one earns the
    // maximum.
    for (int i = 0; i < set.count; ++i) EXPECT_EQ(set.value[static_cast<std::size_t>(i)], 4 - i);
  }
}

}  // namespace
}  // namespace zor::zordata
