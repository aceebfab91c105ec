#include "analyse/testrun/questionnaire_files.h"

#include "platform/cp437.h"
#include "platform/little_endian.h"

namespace zor::testrun {

using namespace zor::literals;

const std::array<TestInfo, kTestCount + 1> TestTable = {{
    {"", "", 0},
    {"EXTINT", " Extraversion/Introversion "_cp, 191},
    {"SEX", " Sexualität "_cp, 153, true},
    {"POLITIK", " Politik und Gesellschaft "_cp, 155},
    {"FEINGEF", " Feingefühl "_cp, 144},
    {"AUSGEGL", " Ausgeglichenheit "_cp, 201},
}};

const TestInfo* FindTest(int testNo) {
  if (testNo < 1 || testNo > kTestCount) return nullptr;
  return &TestTable[static_cast<std::size_t>(testNo)];
}

int TestNumberOfCode(std::string_view code) {
  // Starts at 1 so that the filler entry is not matched. The comparison is exact, including upper
  // and lower case.
  for (int t = 1; t <= kTestCount; ++t) {
    if (TestTable[static_cast<std::size_t>(t)].code == code) return t;
  }
  return 0;
}

namespace {

using platform::GetI16;
using platform::PutI16;

// The bytes of a text field behind its (cut) length.
bool TextPaddingZero(std::string_view b, std::size_t at, std::size_t capacity) {
  // The cast keeps a length byte above 127 from turning negative where char is signed.
  std::size_t length = static_cast<std::uint8_t>(b[at]);
  // The reader would cut such a length, and writing would then store a different length byte.
  if (length > capacity) return false;
  // The text starts one byte behind its length. A topic of length 5 at offset 1 with capacity 55
  // has bytes 7 to 56 checked.
  for (std::size_t i = at + 1 + length; i < at + 1 + capacity; ++i) {
    if (b[i] != 0) return false;
  }
  return true;
}

// The end is exclusive: byte to itself is not checked.
bool RangeZero(std::string_view b, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (b[i] != 0) return false;
  }
  return true;
}

}  // namespace

bool ReadQuestionRecord(std::string_view bytes, QuestionRecord& rec) {
  if (bytes.size() != kQuestionRecordSize) return false;
  // Filling a fresh record and moving it over at the end resets the fields of the other kind, so
  // no heading text survives from the record before. On a wrong size rec keeps its old content.
  QuestionRecord r;
  r.kind = static_cast<std::uint8_t>(bytes[0]);
  if (r.kind == 0) {
    r.number = GetI16(bytes, layout::kQNumber);
    r.AnswerSetId = GetI16(bytes, layout::kQAnswerSet);
    r.textMale = platform::GetLengthPrefixed(bytes, layout::kQTextMale, kQuestionTextCapacity);
    r.textFemale = platform::GetLengthPrefixed(bytes, layout::kQTextFemale, kQuestionTextCapacity);
    r.ConditionScale = static_cast<std::uint8_t>(bytes[layout::kQCondition]);
    for (int i = 0; i < kScales; ++i) {
      // Weights are signed bytes: 0xFF is read as -1.
      r.Weight[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(bytes[layout::kQWeights + static_cast<std::size_t>(i)]);
    }
  } else {
    r.topic = platform::GetLengthPrefixed(bytes, layout::kTTopic, kTopicCapacity);
    r.firstQuestion = GetI16(bytes, layout::kTFirst);
    r.count = GetI16(bytes, layout::kTCount);
  }
  rec = std::move(r);
  return true;
}

std::string WriteQuestionRecord(const QuestionRecord& rec) {
  std::string b(kQuestionRecordSize, '\0');
  // The kind is written as it was read, so headings with different non-zero kinds keep them.
  b[0] = static_cast<char>(rec.kind);
  if (rec.kind == 0) {
    PutI16(b, layout::kQNumber, rec.number);
    PutI16(b, layout::kQAnswerSet, rec.AnswerSetId);
    platform::PutLengthPrefixed(b, layout::kQTextMale, kQuestionTextCapacity, rec.textMale);
    platform::PutLengthPrefixed(b, layout::kQTextFemale, kQuestionTextCapacity, rec.textFemale);
    b[layout::kQCondition] = static_cast<char>(rec.ConditionScale);
    for (int i = 0; i < kScales; ++i) {
      b[layout::kQWeights + static_cast<std::size_t>(i)] = static_cast<char>(rec.Weight[static_cast<std::size_t>(i)]);
    }
  } else {
    platform::PutLengthPrefixed(b, layout::kTTopic, kTopicCapacity, rec.topic);
    PutI16(b, layout::kTFirst, rec.firstQuestion);
    PutI16(b, layout::kTCount, rec.count);
  }
  return b;
}

bool ReadAnswerSetRecord(std::string_view bytes, AnswerSetRecord& rec) {
  if (bytes.size() != kAnswerSetRecordSize) return false;
  AnswerSetRecord r;
  r.id = GetI16(bytes, layout::kAId);
  r.count = GetI16(bytes, layout::kACount);
  r.maximum = GetI16(bytes, layout::kAMaximum);
  r.caption = platform::GetLengthPrefixed(bytes, layout::kACaption, kCaptionCapacity);
  // All seven slots are read whatever count says, and count itself is not limited here.
  for (int i = 1; i <= kMaxAnswers; ++i) {
    // An answer takes 73 bytes: a length byte, 70 of text and 2 for the value. Answer 7 has its
    // text at 525 and its value at 596, which ends exactly at 598.
    r.text[static_cast<std::size_t>(i - 1)] = platform::GetLengthPrefixed(bytes, layout::AnswerText(i), kAnswerTextCapacity);
    r.value[static_cast<std::size_t>(i - 1)] = GetI16(bytes, layout::AnswerValue(i));
  }
  rec = std::move(r);
  return true;
}

std::string WriteAnswerSetRecord(const AnswerSetRecord& rec) {
  std::string b(kAnswerSetRecordSize, '\0');
  PutI16(b, layout::kAId, rec.id);
  PutI16(b, layout::kACount, rec.count);
  PutI16(b, layout::kAMaximum, rec.maximum);
  platform::PutLengthPrefixed(b, layout::kACaption, kCaptionCapacity, rec.caption);
  for (int i = 1; i <= kMaxAnswers; ++i) {
    platform::PutLengthPrefixed(b, layout::AnswerText(i), kAnswerTextCapacity, rec.text[static_cast<std::size_t>(i - 1)]);
    PutI16(b, layout::AnswerValue(i), rec.value[static_cast<std::size_t>(i - 1)]);
  }
  return b;
}

bool HasOnlyZeroPadding(std::string_view bytes, bool questionFile) {
  if (questionFile) {
    if (bytes.size() != kQuestionRecordSize) return false;
    if (bytes[0] == 0) {
      // The two texts are the only places with unused bytes: the weights start at 308 and their 26
      // bytes fill the record to its end at 334.
      return TextPaddingZero(bytes, layout::kQTextMale, kQuestionTextCapacity) &&
             TextPaddingZero(bytes, layout::kQTextFemale, kQuestionTextCapacity);
    }
    return TextPaddingZero(bytes, layout::kTTopic, kTopicCapacity) &&
           RangeZero(bytes, layout::kTEnd, kQuestionRecordSize);
  }
  if (bytes.size() != kAnswerSetRecordSize) return false;
  if (!TextPaddingZero(bytes, layout::kACaption, kCaptionCapacity)) return false;
  // Slots above the record's count are checked too, since the writer stores them as well.
  for (int i = 1; i <= kMaxAnswers; ++i) {
    if (!TextPaddingZero(bytes, layout::AnswerText(i), kAnswerTextCapacity)) return false;
  }
  return true;
}

}  // namespace zor::testrun
