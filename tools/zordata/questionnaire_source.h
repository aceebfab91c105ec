// The YAML source of a test: answer sets, topic headings and questions in
// the order they are asked, read and checked.
#pragma once

#include <string>
#include <vector>

#include "analyse/testrun/questionnaire_files.h"
#include "tools/zordata/source.h"

namespace zor::zordata {

// A test with plain (unscrambled) CP437 texts, records in file order.
struct TestSource {
  std::string code;
  std::vector<testrun::AnswerSetRecord> answerSets;
  std::vector<testrun::QuestionRecord> records;
};

// Reads and checks a source; false (with file:line messages) on any error.
bool ReadTestSource(const std::string& path, TestSource& test, Diagnostics& diag);
// What a heading at record `at` says when the source leaves them out: the
// next question, and the questions up to the next heading.
void TopicDefaults(const std::vector<testrun::QuestionRecord>& records, std::size_t at, std::int16_t& first,
                   std::int16_t& count);

}  // namespace zor::zordata
