// "Politik und Gesellschaft" against its report script: the questions each
// section reads are there, always asked, raise that section's letter and
// share their group's answer set; the report texts are exactly the blocks the
// script can write, none said twice, and none uses a pole word of the
// summary as a word about the person. The script's groups and blocks are
// written out here from the script itself, independently of the report code.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analyse/evaluation/report_records.h"
#include "platform/cp437.h"
#include "tools/zordata/report_source.h"
#include "tools/zordata/questionnaire_source.h"

namespace zor::zordata {
namespace {

const std::string kQuestions = std::string(ZOR_DATA_DIR) + "/tests/politik.yaml";
const std::string kTexts = std::string(ZOR_DATA_DIR) + "/reports/politik.yaml";

// One mean of the report. The letter from 'A' to 'Z' picks the weight to look at, so 'G' reads
// Weight[6].
struct Group {
  char letter;
  std::vector<int> questions;  // averaged together
};
// A letter comes back once for each of its means, because the answer set has to agree only within
// a mean. Question 15 stands under both S and A, so it needs a positive weight on both letters and
// the same answer set as 60 and as 23.
const std::vector<Group> kGroups = {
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

TestSource LoadQuestions() {
  TestSource test;
  std::ostringstream messages;
  Diagnostics diag(kQuestions, messages);
  EXPECT_TRUE(ReadTestSource(kQuestions, test, diag)) << messages.str();
  // Warnings fail the test as well as errors, and the collected messages are printed with the
  // failure.
  EXPECT_EQ(diag.Warnings(), 0) << messages.str();
  return test;
}

ReportSource LoadTexts() {
  ReportSource report;
  std::ostringstream messages;
  Diagnostics diag(kTexts, messages);
  EXPECT_TRUE(ReadReportSource(kTexts, report, diag)) << messages.str();
  EXPECT_EQ(diag.Warnings(), 0) << messages.str();
  return report;
}

// Records are copied, not pointed to, since callers pass a temporary TestSource that is gone once
// the map is built. Of two records with the same number the later one stays; the test of the
// numbering rules such pairs out.
std::map<int, testrun::QuestionRecord> Questions(const TestSource& test) {
  std::map<int, testrun::QuestionRecord> byNumber;
  for (const auto& rec : test.records)
    if (rec.IsQuestion()) byNumber[rec.number] = rec;
  return byNumber;
}

TEST(PolitikContent, HundredFiftyFiveQuestionsNumberedInFileOrder) {
  const TestSource test = LoadQuestions();
  EXPECT_EQ(test.code, "POLITIK");
  std::vector<int> order;
  for (const auto& rec : test.records)
    if (rec.IsQuestion()) order.push_back(rec.number);
  ASSERT_EQ(order.size(), 155u);
  // Together with the count of 155 this excludes gaps, duplicates and a changed order: the record
  // at index 0 must be question 1, the one at index 154 question 155.
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int>(i) + 1);
  EXPECT_FALSE(test.records.front().IsQuestion()) << "the test opens with its first topic";
}

TEST(PolitikContent, EveryQuestionReadRaisesItsSectionAndIsAlwaysAsked) {
  const auto byNumber = Questions(LoadQuestions());
  for (const Group& g : kGroups) {
    // Checked before the lookup below, since at() throws for a number that is not in the map.
    ASSERT_TRUE(byNumber.count(g.questions.front())) << g.questions.front();
    const int set = byNumber.at(g.questions.front()).AnswerSetId;
    for (int n : g.questions) {
      ASSERT_TRUE(byNumber.count(n)) << n;
      const testrun::QuestionRecord& q = byNumber.at(n);
      EXPECT_GT(q.Weight[static_cast<std::size_t>(g.letter - 'A')], 0) << "question " << n << " on " << g.letter;
      // Only a letter from 'A' to 'Z' makes a question conditional. A conditional question could
      // be left out of a run, and the mean would then lack one of its answers.
      EXPECT_TRUE(q.ConditionScale < 'A' || q.ConditionScale > 'Z') << "question " << n << " is gated";
      EXPECT_EQ(q.AnswerSetId, set) << "question " << n << " leaves its group's answer set";
    }
  }
}

TEST(PolitikContent, QuestionsCountOnTheSevenLettersOnlyAndSetsRunFourToZero) {
  for (const auto& [n, q] : Questions(LoadQuestions())) {
    std::string letters;
    // Letters are gathered in alphabetical order, which is why question 15 must give "AS" and not
    // "SA".
    for (int i = 0; i < 26; ++i)
      if (q.Weight[static_cast<std::size_t>(i)] != 0) letters += static_cast<char>('A' + i);
    // 15 is read by the Sozialismus and the Rassismus sections.
    if (n == 15) {
      EXPECT_EQ(letters, "AS");
      continue;
    }
    ASSERT_EQ(letters.size(), 1u) << n;
    EXPECT_NE(std::string("GARSLEP").find(letters), std::string::npos) << n;
  }
  // Binding the loop to a member of the temporary keeps the whole TestSource alive until the loop
  // ends.
  for (const auto& set : LoadQuestions().answerSets) {
    EXPECT_EQ(set.maximum, 4);
    ASSERT_EQ(set.count, 5);
    // The first answer is worth 4 and the fifth 4 - 4 = 0.
    for (int i = 0; i < set.count; ++i) EXPECT_EQ(set.value[static_cast<std::size_t>(i)], 4 - i);
  }
}

TEST(PolitikContent, TheCompiledIndexHoldsExactlyTheBlocksTheScriptWrites) {
  std::string index;
  std::string text;
  EncodeReportFiles(LoadTexts(), index, text);
  // Guards the loop below, which steps by whole records; a remainder would leave its last slice
  // too short.
  ASSERT_EQ(index.size() % evaluation::kIndexRecordSize, 0u);
  std::set<int> compiled;
  for (std::size_t at = 0; at < index.size(); at += evaluation::kIndexRecordSize) {
    evaluation::IndexRecord rec;
    ASSERT_TRUE(evaluation::ReadIndexRecord(std::string_view(index).substr(at, evaluation::kIndexRecordSize), rec));
    EXPECT_GT(rec.LineCount, 0) << rec.BlockNo;
    // insert reports false in second when the number is already there, so a block indexed twice is
    // caught although the set keeps one copy.
    EXPECT_TRUE(compiled.insert(rec.BlockNo).second) << "block " << rec.BlockNo << " twice";
  }
  const std::set<int> script = ScriptBlocks();
  // Both directions are needed: the first loop finds blocks the script asks for that have no text,
  // the second finds texts the script does not ask for.
  for (int b : script) EXPECT_TRUE(compiled.count(b)) << "no text for block " << b;
  for (int b : compiled) EXPECT_TRUE(script.count(b)) << "block " << b << " is never written";
}

// The pole words stand under the bars of the summary as directions; a text
// that used one would pass it on as a verdict on the person.
TEST(PolitikContent, TextsSayNothingTwiceAndUseNoPoleWord) {
  std::set<std::string> poles;
  for (const char* pole : {"streng", "großzügig", "anti", "rassistisch", "atheistisch", "religiös", "kapitalistisch",
                           "sozial", "liberal", "progressiv", "reaktionär", "kämpferisch", "pazifistisch"})
    poles.insert(platform::Utf8ToCp437(pole));
  // Maps each paragraph to the block that had it first. A repeat within one block is caught too,
  // and then both numbers in the message are the same.
  std::map<std::string, int> seen;
  for (const ReportBlock& b : LoadTexts().blocks) {
    for (const std::string& p : b.paragraphs) {
      const auto [it, fresh] = seen.emplace(p, b.number);
      EXPECT_TRUE(fresh) << "blocks " << it->second << " and " << b.number;
      std::string word;
      // The added space ends the last word of a paragraph that has no closing punctuation; without
      // it that word would not be looked up.
      for (char c : p + " ") {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up count as letters, because umlauts and ß lie there in code page 437
        // and "großzügig" would otherwise fall apart. Everything else, a hyphen included, ends a
        // word, so "Anti-" is looked up as "anti". Words are compared whole: "Sozialismus" does
        // not count as "sozial".
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80) {
          word += static_cast<char>(u >= 'A' && u <= 'Z' ? u - 'A' + 'a' : u);
          continue;
        }
        EXPECT_FALSE(poles.count(word)) << "block " << b.number << " says \"" << word << "\"";
        word.clear();
      }
    }
  }
}

}  // namespace
}  // namespace zor::zordata
