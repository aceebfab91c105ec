/*
 * Checks how question and answer set records are laid out in bytes, the table of tests, and the
 * wrapping of question text. Records are written to a string, compared at fixed offsets and read
 * back; equality after the round trip shows that no field is lost. Strings of the wrong size are
 * refused, while length bytes that are too large are cut to the field.
 */
#include "analyse/testrun/questionnaire_files.h"

#include <gtest/gtest.h>

#include "analyse/testrun/wrap_text.h"
#include "platform/cp437.h"
#include "tests/support/full_text.h"

namespace zor::testrun {
namespace {

using namespace zor::literals;

// Reads a byte as unsigned. Where char is signed, a stored 0xFE would otherwise compare as -2.
std::uint8_t B(const std::string& s, std::size_t at) { return static_cast<std::uint8_t>(s[at]); }

// Every text field written at its full capacity comes back whole.
TEST(RecordFields, EveryTextAtFullCapacity) {
  using zor::testing::FullText;
  QuestionRecord q;
  q.number = 255;
  q.AnswerSetId = 100;
  q.textMale = FullText(kQuestionTextCapacity);
  // The last character differs from the male text, so swapped fields or a lost final byte break
  // the comparison.
  q.textFemale = FullText(kQuestionTextCapacity - 1) + "y";
  QuestionRecord qb;
  ASSERT_TRUE(ReadQuestionRecord(WriteQuestionRecord(q), qb));
  EXPECT_EQ(qb, q);

  QuestionRecord t;
  t.kind = 1;
  t.topic = FullText(kTopicCapacity);
  t.firstQuestion = 1;
  t.count = 255;
  QuestionRecord tb;
  ASSERT_TRUE(ReadQuestionRecord(WriteQuestionRecord(t), tb));
  EXPECT_EQ(tb.topic, t.topic);

  AnswerSetRecord a;
  a.id = 100;
  a.count = kMaxAnswers;
  a.maximum = 4;
  a.caption = FullText(kCaptionCapacity);
  for (std::size_t k = 0; k < a.text.size(); ++k) {
    a.text[k] = FullText(kAnswerTextCapacity);
    // Each text starts with its own digit, so that two answers stored in each other's place would
    // not compare equal.
    a.text[k][0] = static_cast<char>('0' + k);
    a.value[k] = static_cast<std::int16_t>(k);
  }
  AnswerSetRecord ab;
  ASSERT_TRUE(ReadAnswerSetRecord(WriteAnswerSetRecord(a), ab));
  EXPECT_EQ(ab, a);
}

// Test numbers run from 1 to 5. A number outside gives a null pointer and an unknown code gives 0.
// The blanks around the display names belong to the data.
TEST(TestTable, FiveTestsWithCodesNamesAndCounts) {
  EXPECT_EQ(FindTest(0), nullptr);
  EXPECT_EQ(FindTest(6), nullptr);
  EXPECT_EQ(FindTest(1)->code, "EXTINT");
  EXPECT_EQ(FindTest(1)->displayName, " Extraversion/Introversion ");
  EXPECT_EQ(FindTest(1)->questionCount, 191);
  EXPECT_EQ(FindTest(2)->displayName, " Sexualität "_cp);
  EXPECT_EQ(FindTest(5)->questionCount, 201);
  EXPECT_EQ(TestNumberOfCode("FEINGEF"), 4);
  EXPECT_EQ(TestNumberOfCode("NONE"), 0);
}

// Numbers are little-endian, and -2 is stored as FE FF. Each text has a length byte and 150 bytes
// of room: the male text starts at 5, the female at 5 + 151 = 156, the condition at 307, and the
// 26 signed weights fill 308 to 333.
TEST(QuestionRecordLayout, FieldsAtTheirOffsets) {
  QuestionRecord q;
  q.number = 0x0102;
  q.AnswerSetId = -2;
  q.textMale = "Er";
  q.textFemale = "Sie";
  q.ConditionScale = 'C';
  q.Weight[0] = 1;
  q.Weight[25] = -1;
  const std::string b = WriteQuestionRecord(q);
  ASSERT_EQ(b.size(), 334u);
  EXPECT_EQ(B(b, 0), 0);
  EXPECT_EQ(B(b, 1), 0x02);
  EXPECT_EQ(B(b, 2), 0x01);
  EXPECT_EQ(B(b, 3), 0xFE);
  EXPECT_EQ(B(b, 4), 0xFF);
  EXPECT_EQ(B(b, 5), 2);
  EXPECT_EQ(b.substr(6, 2), "Er");
  EXPECT_EQ(B(b, 156), 3);
  EXPECT_EQ(b.substr(157, 3), "Sie");
  EXPECT_EQ(B(b, 307), 'C');
  EXPECT_EQ(B(b, 308), 1);
  EXPECT_EQ(B(b, 333), 0xFF);
  QuestionRecord back;
  ASSERT_TRUE(ReadQuestionRecord(b, back));
  EXPECT_EQ(back, q);
  EXPECT_TRUE(HasOnlyZeroPadding(b, true));
}

// A heading shares the record size but uses other fields. Its text has 55 bytes of room after the
// length byte at 1, so the first question is at 57 and the count at 59. A count of 300 is stored
// as 44 and 1.
TEST(QuestionRecordLayout, TopicHeading) {
  QuestionRecord t;
  t.kind = 1;
  t.topic = "Freizeit";
  t.firstQuestion = 42;
  t.count = 300;
  const std::string b = WriteQuestionRecord(t);
  EXPECT_EQ(B(b, 0), 1);
  EXPECT_EQ(B(b, 1), 8);
  EXPECT_EQ(b.substr(2, 8), "Freizeit");
  EXPECT_EQ(B(b, 57), 42);
  EXPECT_EQ(B(b, 59), 300 & 0xFF);
  EXPECT_EQ(B(b, 60), 300 >> 8);
  QuestionRecord back;
  ASSERT_TRUE(ReadQuestionRecord(b, back));
  EXPECT_EQ(back, t);
}

// Length bytes of 255 and 200 are cut to the 150 or 55 bytes the field has, so reading cannot run
// into the next field. A record one byte short is refused.
TEST(QuestionRecordLayout, DamagedLengthBytesAreCutToTheField) {
  std::string b(334, 'x');
  b[0] = 0;
  b[5] = static_cast<char>(255);
  b[156] = static_cast<char>(200);
  QuestionRecord q;
  ASSERT_TRUE(ReadQuestionRecord(b, q));
  EXPECT_EQ(q.textMale.size(), 150u);
  EXPECT_EQ(q.textFemale.size(), 150u);
  b[0] = 1;
  b[1] = static_cast<char>(255);
  ASSERT_TRUE(ReadQuestionRecord(b, q));
  EXPECT_EQ(q.topic.size(), 55u);
  EXPECT_FALSE(ReadQuestionRecord(b.substr(0, 333), q));
}

// The caption has 80 bytes from offset 7, and seven entries of 73 bytes follow from 87: a length
// byte, 70 bytes of text and a two-byte value. That gives 87 + 7 * 73 = 598.
TEST(AnswerSetRecordLayout, FieldsAtTheirOffsets) {
  AnswerSetRecord a;
  a.id = 7;
  a.count = 2;
  a.maximum = 4;
  a.caption = "Wie oft?";
  a.text[0] = "nie";
  a.value[0] = 0;
  a.text[1] = "oft";
  a.value[1] = 3;
  // The seventh entry is stored and read back although count is 2, so count does not shorten the
  // record.
  a.text[6] = "siebte";
  a.value[6] = -1;
  const std::string b = WriteAnswerSetRecord(a);
  ASSERT_EQ(b.size(), 598u);
  EXPECT_EQ(B(b, 0), 7);
  EXPECT_EQ(B(b, 2), 2);
  EXPECT_EQ(B(b, 4), 4);
  EXPECT_EQ(B(b, 6), 8);
  EXPECT_EQ(b.substr(7, 8), "Wie oft?");
  EXPECT_EQ(B(b, 87), 3);
  EXPECT_EQ(b.substr(88, 3), "nie");
  EXPECT_EQ(B(b, 160), 3);
  EXPECT_EQ(b.substr(161, 3), "oft");
  EXPECT_EQ(B(b, 158 + 73), 3);
  EXPECT_EQ(B(b, 87 + 73 * 6), 6);
  EXPECT_EQ(B(b, 596), 0xFF);
  EXPECT_EQ(B(b, 597), 0xFF);
  AnswerSetRecord back;
  ASSERT_TRUE(ReadAnswerSetRecord(b, back));
  EXPECT_EQ(back, a);
  EXPECT_FALSE(ReadAnswerSetRecord(b + "x", back));
}

TEST(WrapText, LinesBreakAtTheLastSpaceWithin76) {
  const std::string exact76 = std::string(40, 'a') + " " + std::string(35, 'b');
  ASSERT_EQ(exact76.size(), 76u);
  WrappedText w = WrapText(exact76);
  EXPECT_EQ(w.lines[0], exact76);
  EXPECT_TRUE(w.lines[1].empty());

  // The last space within the first 76 characters is number 62 (40 + 1 + 20 + 1). It stays at the
  // end of the first line, and the second starts with the next word.
  const std::string text77 = std::string(40, 'a') + " " + std::string(20, 'b') + " " + std::string(15, 'c');
  ASSERT_EQ(text77.size(), 77u);
  w = WrapText(text77);
  EXPECT_EQ(w.lines[0], std::string(40, 'a') + " " + std::string(20, 'b') + " ");
  EXPECT_EQ(w.lines[1], std::string(15, 'c'));
  EXPECT_TRUE(w.fits);

  std::string three;
  for (int i = 0; i < 15; ++i) three += "Wortlaut ";  // 135 characters
  // Eight words of 9 characters make 72 and a ninth would make 81, so the first line has 72
  // characters and 63 remain.
  w = WrapText(three);
  EXPECT_EQ(w.lines[0].size(), 72u);
  EXPECT_EQ(w.lines[1].size(), 63u);
  EXPECT_TRUE(w.lines[2].empty());

  // Without a space the text is cut hard at 76. The remaining 4 characters go to the next line and
  // fits turns false.
  w = WrapText(std::string(80, 'x'));
  EXPECT_FALSE(w.fits);
  EXPECT_EQ(w.lines[0].size(), 76u);
  EXPECT_EQ(w.lines[1], "xxxx");
}

}  // namespace
}  // namespace zor::testrun
