// Builders for the tests of the test run: small test files written into the
// current directory, the real EXTINT source, persons and runs.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "analyse/persons/records.h"
#include "analyse/testrun/answer_sets.h"
#include "analyse/testrun/key_stream.h"
#include "analyse/testrun/questionnaire_files.h"
#include "platform/cp437.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/temp_dir.h"
#include "tools/zordata/questionnaire_files.h"
#include "tools/zordata/questionnaire_source.h"

namespace zor::testrun::testing {

// Record texts hold code page 437, where an umlaut is one byte, while the literals in the tests
// are UTF-8.
inline std::string Cp(std::string_view utf8) { return platform::Utf8ToCp437(utf8); }

// Fills the answers in list order and takes the count from the list. The list must not be longer
// than the record's answer slots, as the index is not checked here.
inline AnswerSetRecord PlainSet(std::int16_t id, std::initializer_list<std::pair<int, const char*>> answers,
                                std::int16_t maximum = 4, const char* caption = "") {
  AnswerSetRecord set;
  set.id = id;
  set.maximum = maximum;
  set.caption = Cp(caption);
  int i = 0;
  for (const auto& [value, text] : answers) {
    set.value[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(value);
    set.text[static_cast<std::size_t>(i)] = Cp(text);
    ++i;
  }
  set.count = static_cast<std::int16_t>(i);
  return set;
}

inline AnswerSetRecord FiveAnswers(std::int16_t id = 1) {
  return PlainSet(id, {{4, "trifft völlig zu"}, {3, "trifft überwiegend zu"}, {2, "teils, teils"},
                       {1, "trifft eher nicht zu"}, {0, "trifft gar nicht zu"}});
}

// In scales, a minus sign applies to the next capital letter only and other characters are
// skipped: "A-V" gives A the weight +1 and V the weight -1. The same text is used for men and
// women.
inline QuestionRecord PlainQuestion(int number, const std::string& utf8, std::string_view scales = "A",
                                    std::int16_t set = 1) {
  QuestionRecord q;
  q.kind = 0;
  q.number = static_cast<std::int16_t>(number);
  q.AnswerSetId = set;
  q.textMale = Cp(utf8);
  q.textFemale = Cp(utf8);
  int sign = 1;
  for (char c : scales) {
    if (c == '-') sign = -1;
    if (c >= 'A' && c <= 'Z') {
      q.Weight[static_cast<std::size_t>(c - 'A')] = static_cast<std::int8_t>(sign);
      sign = 1;
    }
  }
  return q;
}

// First question and count are stored as given; the caller has to keep them in step with the
// question records that follow.
inline QuestionRecord PlainTopic(const std::string& utf8, int first, int count) {
  QuestionRecord t;
  t.kind = 1;
  t.topic = Cp(utf8);
  t.firstQuestion = static_cast<std::int16_t>(first);
  t.count = static_cast<std::int16_t>(count);
  return t;
}

// Writes <code>.F and <code>.A of the test into the current directory.
inline void WriteTestFiles(const zordata::TestSource& test) {
  std::string f;
  std::string a;
  zordata::EncodeTestFiles(test, f, a);
  zor::testing::TempDir::WriteFile(test.code + ".F", f);
  zor::testing::TempDir::WriteFile(test.code + ".A", a);
}

inline std::string ExtintSourcePath() { return std::string(ZOR_SOURCE_DIR) + "/data/tests/extint.yaml"; }

inline zordata::TestSource LoadExtint() {
  zordata::TestSource test;
  std::ostringstream messages;
  zordata::Diagnostics diag(ExtintSourcePath(), messages);
  // A fatal assertion cannot be used in a function that returns a value, so after a failure the
  // test goes on with whatever was read.
  EXPECT_TRUE(zordata::ReadTestSource(ExtintSourcePath(), test, diag)) << messages.str();
  return test;
}

// A small test under the code EXTINT: n questions numbered 1..n in one topic.
inline zordata::TestSource SmallTest(int n) {
  zordata::TestSource test;
  test.code = "EXTINT";
  test.answerSets.push_back(FiveAnswers());
  test.records.push_back(PlainTopic("Kleiner Probetest", 1, n));
  for (int q = 1; q <= n; ++q) test.records.push_back(PlainQuestion(q, "Frage Nummer " + std::to_string(q) + " des Probetests."));
  return test;
}

inline persons::PersonRecord Person(bool male = true, std::int16_t id = 1) {
  persons::PersonRecord p;
  p.Name = male ? "Berger" : "Hartmann";
  p.Vorname = male ? "Klaus" : "Sabine";
  p.BirthDay = 12;
  p.BirthMonth = 5;
  p.BirthYear = 1961;
  p.Male = male;
  p.PersonId = id;
  return p;
}

// The question is drawn, no dialogue covers it, and its keys are read (keys
// typed before that are dropped by the screen).
inline platform::headless::HeadlessBackend& Ready(platform::headless::HeadlessBackend& s, int number) {
  // The colon keeps question 1 from matching the heading of question 12.
  const std::string head = "Frage/Aussage Nummer " + std::to_string(number) + ":";
  return s.Expect(
      [&s, head] {
        // Finding the corner at position 0 means that row 25 begins with it, so the bottom edge of
        // the screen is drawn as well.
        if (s.Row(2).find(head) == std::string::npos || s.Row(25).rfind("└", 0) != 0) return false;
        for (int row = 3; row <= 22; ++row) {
          // A double vertical line in these rows belongs to a dialogue lying over the question.
          if (s.Row(row).find("║") != std::string::npos) return false;
        }
        return s.MouseCursorVisible();
      },
      "question " + std::to_string(number) + " ready");
}

}  // namespace zor::testrun::testing
