// The content of every test held against its report script: every block the
// script can write has a text and every text belongs to such a block; every
// question the script reads exists, is always asked, and counts +1 on the
// letter of each section that reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "analyse/evaluation/reports.h"
#include "analyse/testrun/questionnaire_files.h"
#include "tools/zordata/questionnaire_source.h"
#include "tools/zordata/report_source.h"

namespace zor::evaluation {
namespace {

// The result of FindTest is dereferenced unchecked, so testNo must be a number it knows. The
// lambda takes unsigned char because std::tolower is undefined for negative char values.
std::string SourceName(int testNo) {
  std::string name(testrun::FindTest(testNo)->code);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name + ".yaml";
}

class ReportContent : public ::testing::TestWithParam<int> {};

TEST_P(ReportContent, TextsAreExactlyTheBlocksTheScriptCanWrite) {
  const std::string path = std::string(ZOR_DATA_DIR) + "/reports/" + SourceName(GetParam());
  std::ostringstream messages;
  zordata::Diagnostics diag(path, messages);
  zordata::ReportSource report;
  ASSERT_TRUE(zordata::ReadReportSource(path, report, diag)) << messages.str();
  std::set<int> texts;
  for (const auto& block : report.blocks) texts.insert(block.number);
  // The set drops order and repeats, which do not matter here; ReportLists checks both on the same
  // list.
  const auto listed = ReportBlockNumbers(GetParam());
  const std::set<int> writable(listed.begin(), listed.end());
  // Both loops use EXPECT, so one run names each missing text and each surplus one instead of
  // stopping at the first.
  for (int b : writable) EXPECT_TRUE(texts.count(b)) << path << ": no text for block " << b;
  for (int b : texts) EXPECT_TRUE(writable.count(b)) << path << ": block " << b << " is never written";
}

TEST_P(ReportContent, QuestionsReadCountOnTheirSection) {
  const std::string path = std::string(ZOR_DATA_DIR) + "/tests/" + SourceName(GetParam());
  std::ostringstream messages;
  zordata::Diagnostics diag(path, messages);
  zordata::TestSource test;
  ASSERT_TRUE(zordata::ReadTestSource(path, test, diag)) << messages.str();
  std::map<int, const testrun::QuestionRecord*> questions;
  // The map points into test.records, so the records must stay in place while it is used. If a
  // number occurs twice, the later record replaces the earlier.
  for (const auto& rec : test.records)
    if (rec.IsQuestion()) questions[rec.number] = &rec;
  for (const QuestionRead& read : ReportQuestionReads(GetParam())) {
    const auto it = questions.find(read.question);
    // ASSERT has to end the test here because the iterator is dereferenced next.
    ASSERT_NE(it, questions.end()) << path << ": question " << read.question << " is read but missing";
    const testrun::QuestionRecord& q = *it->second;
    // Weight is indexed from 'A', so a read on 'S' looks at entry 18. Weights on letters the
    // script does not name are not checked.
    EXPECT_EQ(q.Weight[static_cast<std::size_t>(read.letter - 'A')], 1)
        << path << ": question " << read.question << " on " << read.letter;
    // A letter from A to Z here ties the question to a condition, and then the script could meet
    // an answer that was never asked for.
    EXPECT_FALSE(q.ConditionScale >= 'A' && q.ConditionScale <= 'Z')
        << path << ": question " << read.question << " is read but asked only on a condition";
  }
}

INSTANTIATE_TEST_SUITE_P(Tests, ReportContent, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& info) { return std::string(testrun::FindTest(info.param)->code); });

}  // namespace
}  // namespace zor::evaluation
