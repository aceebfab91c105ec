// The built-in table of the five tests and the record layouts of their files:
// <code>.F (questions and topic headings, 334-byte records) and <code>.A
// (answer sets, 598-byte records). Texts in these records stay scrambled; the
// readers keep them as stored. Shared by the programs and the data compiler.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zor::testrun {

struct TestInfo {
  std::string_view code;         // file base name, at most 8 characters
  std::string_view displayName;  // CP437, with a blank at each end
  int questionCount;             // the 100 % base of the progress figures
  bool adultsOnly = false;       // a new run only for persons of 18 and over
};

inline constexpr int kTestCount = 5;
// Index 1..5 by test number; entry 0 is empty.
extern const std::array<TestInfo, kTestCount + 1> TestTable;
// The test with this number, or nullptr.
const TestInfo* FindTest(int testNo);
// The number of the test with this code, 0 if none.
int TestNumberOfCode(std::string_view code);

inline constexpr std::size_t kQuestionRecordSize = 334;
inline constexpr std::size_t kAnswerSetRecordSize = 598;
inline constexpr std::size_t kQuestionTextCapacity = 150;
inline constexpr std::size_t kTopicCapacity = 55;
inline constexpr std::size_t kCaptionCapacity = 80;
inline constexpr std::size_t kAnswerTextCapacity = 70;
inline constexpr int kMaxQuestionNumber = 255;
inline constexpr int kAnswerSetSlots = 100;
inline constexpr int kMaxAnswers = 7;
inline constexpr int kScales = 26;

// One record of a question file: a question (kind 0) or a topic heading
// (any other kind). Only the fields of its kind are stored.
struct QuestionRecord {
  std::uint8_t kind = 0;
  // question
  std::int16_t number = 0;
  std::int16_t AnswerSetId = 0;
  std::string textMale;    // scrambled, at most 150
  std::string textFemale;  // scrambled, at most 150
  std::uint8_t ConditionScale = 0;  // 'A'..'Z', anything else: always asked
  std::array<std::int8_t, kScales> Weight{};
  // topic heading
  std::string topic;  // scrambled, at most 55
  std::int16_t firstQuestion = 0;
  std::int16_t count = 0;

  bool IsQuestion() const { return kind == 0; }
  friend bool operator==(const QuestionRecord&, const QuestionRecord&) = default;
};

struct AnswerSetRecord {
  std::int16_t id = 0;
  std::int16_t count = 0;
  std::int16_t maximum = 0;
  std::string caption;  // scrambled, at most 80
  std::array<std::string, kMaxAnswers> text;  // scrambled, at most 70 each
  std::array<std::int16_t, kMaxAnswers> value{};
  friend bool operator==(const AnswerSetRecord&, const AnswerSetRecord&) = default;
};

// Read… takes one record's bytes; a buffer of another size is a damaged record
// and gives false. Length bytes above a field's capacity are cut to it, so a
// reader never looks past a field. Write… gives exactly one record; the bytes
// behind each text and the unread tail of a heading are zero.
bool ReadQuestionRecord(std::string_view bytes, QuestionRecord& rec);
std::string WriteQuestionRecord(const QuestionRecord& rec);
bool ReadAnswerSetRecord(std::string_view bytes, AnswerSetRecord& rec);
std::string WriteAnswerSetRecord(const AnswerSetRecord& rec);

// True when every byte of the record that the reader does not take (behind the
// texts, the tail of a heading, answers beyond seven) is zero, so that Write…
// of what Read… gave is the same record again.
bool HasOnlyZeroPadding(std::string_view bytes, bool questionFile);

// Field offsets, for the layout tests and the decompiler's messages.
namespace layout {
inline constexpr std::size_t kQNumber = 1, kQAnswerSet = 3, kQTextMale = 5, kQTextFemale = 156;
inline constexpr std::size_t kQCondition = 307, kQWeights = 308;
inline constexpr std::size_t kTTopic = 1, kTFirst = 57, kTCount = 59, kTEnd = 61;
inline constexpr std::size_t kAId = 0, kACount = 2, kAMaximum = 4, kACaption = 6;
constexpr std::size_t AnswerText(int i) { return 87 + 73 * static_cast<std::size_t>(i - 1); }
constexpr std::size_t AnswerValue(int i) { return 158 + 73 * static_cast<std::size_t>(i - 1); }
}  // namespace layout

}  // namespace zor::testrun
