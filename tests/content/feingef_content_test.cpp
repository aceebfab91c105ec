// The Feingefühl questionnaire against what its report reads: the question
// numbers, and for every question group of the report the letter it counts
// on, the direction and the shared answer set. The groups are written out
// here from the report's script, independently of the report code.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tools/zordata/report_source.h"
#include "tools/zordata/questionnaire_source.h"

namespace zor::zordata {
namespace {

const std::string kSource = std::string(ZOR_DATA_DIR) + "/tests/feingef.yaml";

struct Section {
  char letter;
  std::vector<std::vector<int>> groups;  // the questions of one mean
};

const std::vector<Section> kReads = {
    {'A', {{31, 52}, {22}, {66}, {106, 109}, {111}, {108, 137}}},
    {'D', {{34}, {76}, {138}}},
    {'L', {{38, 40, 44}, {118}, {56, 69}, {135}, {36}, {68}, {73}}},
    {'M', {{2, 96, 98, 99}, {97}, {11}, {90}, {115, 133}, {43}}},
    {'S', {{57, 58, 59}, {54}, {22, 26}, {3}, {9}, {143}, {16}}},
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

TestSource LoadFeingef() {
  std::ostringstream messages;
  Diagnostics diag(kSource, messages);
  TestSource test;
  EXPECT_TRUE(ReadTestSource(kSource, test, diag)) << messages.str();
  EXPECT_EQ(diag.Warnings(), 0) << messages.str();
  return test;
}

TEST(FeingefContent, HasQuestionsOneTo144InFileOrder) {
  const TestSource test = LoadFeingef();
  EXPECT_EQ(test.code, "FEINGEF");
  std::vector<int> numbers;
  for (const auto& rec : test.records) {
    if (rec.IsQuestion()) numbers.push_back(rec.number);
  }
  ASSERT_EQ(numbers.size(), 144u);
  for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<int>(i) + 1);
  ASSERT_FALSE(test.records.empty());
  EXPECT_FALSE(test.records.front().IsQuestion()) << "the test opens with a heading";
}

TEST(FeingefContent, EveryQuestionTheReportReadsCountsForwardOnItsSection) {
  const TestSource test = LoadFeingef();
  std::map<int, const testrun::QuestionRecord*> byNumber;
  for (const auto& rec : test.records) {
    if (rec.IsQuestion()) byNumber[rec.number] = &rec;
  }
  for (const Section& s : kReads) {
    for (const auto& group : s.groups) {
      const int set = byNumber.at(group.front())->AnswerSetId;
      for (int n : group) {
        ASSERT_TRUE(byNumber.count(n)) << n;
        const testrun::QuestionRecord& q = *byNumber.at(n);
        EXPECT_GT(q.Weight[static_cast<std::size_t>(s.letter - 'A')], 0) << "question " << n << " on " << s.letter;
        EXPECT_FALSE(q.ConditionScale >= 'A' && q.ConditionScale <= 'Z') << "question " << n << " has a condition";
        EXPECT_EQ(q.AnswerSetId, set) << "question " << n << " answers from another set than its group";
      }
    }
  }
}

TEST(FeingefContent, QuestionsCountOnlyOnTheFiveLettersAndSetsRunFourToZero) {
  const TestSource test = LoadFeingef();
  for (const auto& rec : test.records) {
    if (!rec.IsQuestion()) continue;
    std::string letters;
    for (int i = 0; i < 26; ++i) {
      if (rec.Weight[static_cast<std::size_t>(i)] != 0) letters += static_cast<char>('A' + i);
    }
    // Question 22 is read by the Aggressivität and the Sensationslust sections.
    if (rec.number == 22) {
      EXPECT_EQ(letters, "AS");
    } else {
      ASSERT_EQ(letters.size(), 1u) << rec.number;
      EXPECT_NE(std::string("ADLMS").find(letters), std::string::npos) << rec.number;
    }
  }
  for (const auto& set : test.answerSets) {
    EXPECT_EQ(set.maximum, 4);
    ASSERT_EQ(set.count, 5);
    for (int i = 0; i < set.count; ++i) EXPECT_EQ(set.value[static_cast<std::size_t>(i)], 4 - i);
  }
}

TEST(FeingefContent, ReportTextsHoldExactlyTheBlocksTheScriptCanWrite) {
  const std::string path = std::string(ZOR_DATA_DIR) + "/reports/feingef.yaml";
  std::ostringstream messages;
  Diagnostics diag(path, messages);
  ReportSource report;
  ASSERT_TRUE(ReadReportSource(path, report, diag)) << messages.str();
  EXPECT_EQ(diag.Warnings(), 0) << messages.str();
  EXPECT_EQ(report.code, "FEINGEF");

  std::set<int> expected;
  for (const auto& [first, last] : kBlockRanges) {
    for (int b = first; b <= last; ++b) expected.insert(b);
  }
  std::set<int> written;
  for (const ReportBlock& block : report.blocks) {
    written.insert(block.number);
    EXPECT_TRUE(expected.count(block.number)) << "block " << block.number << " is never written";
    ASSERT_FALSE(block.paragraphs.empty()) << block.number;
    EXPECT_FALSE(block.paragraphs.front().empty()) << block.number;
  }
  for (int b : expected) EXPECT_TRUE(written.count(b)) << "block " << b << " has no text";
}

// The pole words stand under the bars of the summary as the two directions of
// a scale; a text that used one would hand it to the person as a verdict.
TEST(FeingefContent, NoReportTextUsesAPoleWord) {
  const std::string path = std::string(ZOR_DATA_DIR) + "/reports/feingef.yaml";
  std::ostringstream messages;
  Diagnostics diag(path, messages);
  ReportSource report;
  ASSERT_TRUE(ReadReportSource(path, report, diag)) << messages.str();
  const std::set<std::string> poles = {"friedlich",   "aggressiv",           "flexibel",   "dogmatisch",
                                       "ehrgeizlos",  "leistungsorientiert", "einfühlsam", "manipulativ",
                                       "beherrscht",  "sensationslustig"};
  for (const ReportBlock& block : report.blocks) {
    for (const std::string& paragraph : block.paragraphs) {
      std::string word;
      for (char c : platform::Cp437ToUtf8(paragraph) + " ") {
        if (c == ' ' || c == ',' || c == '.' || c == ';' || c == ':') {
          std::string lower;
          for (char w : word) lower += (w >= 'A' && w <= 'Z') ? static_cast<char>(w - 'A' + 'a') : w;
          // a pole word with its endings: "aggressive", "flexibler"
          for (const std::string& pole : poles) {
            EXPECT_FALSE(lower.starts_with(pole) && lower.size() <= pole.size() + 2)
                << "block " << block.number << " uses \"" << word << "\"";
          }
          word.clear();
        } else {
          word += c;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zor::zordata
