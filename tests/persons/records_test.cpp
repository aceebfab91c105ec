#include "analyse/persons/records.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "tests/support/full_text.h"

namespace zor::persons {
namespace {

using namespace zor::literals;
using zor::testing::FullText;

// Builds a fixture from pieces of raw bytes, so that each field of the
// layout is spelled out by hand.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}
std::string Zeros(std::size_t n) { return std::string(n, '\0'); }

// "Müller", "Jürgen", born 7.11.1953, male, identifier 300.
std::string PersonFixture() {
  std::string b;
  b += Bytes({6, 'M', 0x81, 'l', 'l', 'e', 'r'}) + Zeros(19);  // Name at 0
  b += Bytes({6, 'J', 0x81, 'r', 'g', 'e', 'n'}) + Zeros(19);  // Vorname at 26
  b += Bytes({7, 0});                                          // BirthDay at 52
  b += Bytes({11, 0});                                         // BirthMonth at 54
  b += Bytes({0xA1, 0x07});                                    // BirthYear 1953 at 56
  b += Bytes({1});                                             // Male at 58
  b += Bytes({0x2C, 0x01});                                    // PersonId 300 at 59
  return b;
}

// Every text field written at its full capacity comes back whole.
TEST(RecordFields, EveryTextAtFullCapacity) {
  PersonRecord p;
  p.Name = FullText(kNameCapacity);
  p.Vorname = FullText(kNameCapacity);
  PersonRecord pb;
  ASSERT_TRUE(ReadPersonRecord(WritePersonRecord(p), pb));
  EXPECT_EQ(pb.Name, p.Name);
  EXPECT_EQ(pb.Vorname, p.Vorname);

  ResultRecord r = FreshResult();
  r.Password = FullText(kPasswordCapacity);
  r.Answers = std::string(kAnswersLength, static_cast<char>(206));
  r.Answers.back() = static_cast<char>(202);
  ResultRecord rb;
  ASSERT_TRUE(ReadResultRecord(WriteResultRecord(r), rb));
  EXPECT_EQ(rb.Password, r.Password);
  EXPECT_EQ(rb.Answers, r.Answers);
}

TEST(PersonRecordLayout, WritesTheHandMadeBytes) {
  PersonRecord p;
  p.Name = "Müller"_cp;
  p.Vorname = "Jürgen"_cp;
  p.BirthDay = 7;
  p.BirthMonth = 11;
  p.BirthYear = 1953;
  p.Male = true;
  p.PersonId = 300;
  const std::string fixture = PersonFixture();
  ASSERT_EQ(fixture.size(), kPersonRecordSize);
  EXPECT_EQ(WritePersonRecord(p), fixture);

  PersonRecord back;
  ASSERT_TRUE(ReadPersonRecord(fixture, back));
  EXPECT_EQ(back, p);
}

TEST(PersonRecordLayout, NegativeNumbersAndFemale) {
  std::string b = PersonFixture();
  b[58] = 0;
  b[59] = static_cast<char>(0xFF);  // PersonId −1
  b[60] = static_cast<char>(0xFF);
  PersonRecord p;
  ASSERT_TRUE(ReadPersonRecord(b, p));
  EXPECT_FALSE(p.Male);
  EXPECT_EQ(p.PersonId, -1);
}

TEST(PersonRecordLayout, OversizedLengthByteIsCutToTheField) {
  std::string b = PersonFixture();
  b[0] = static_cast<char>(200);  // Name claims 200 characters
  std::fill(b.begin() + 1, b.begin() + 26, 'A');
  PersonRecord p;
  ASSERT_TRUE(ReadPersonRecord(b, p));
  EXPECT_EQ(p.Name, std::string(25, 'A'));  // never into Vorname
  EXPECT_EQ(p.Vorname, "Jürgen"_cp);
}

TEST(PersonRecordLayout, ShortBufferIsRefused) {
  PersonRecord p;
  p.Name = "unverändert"_cp;
  EXPECT_FALSE(ReadPersonRecord(PersonFixture().substr(0, 60), p));
  EXPECT_EQ(p.Name, "unverändert"_cp);
}

TEST(PersonRecordLayout, TextsLongerThanTheFieldAreCut) {
  PersonRecord p;
  p.Name = std::string(30, 'N');
  p.Vorname = std::string(26, 'V');
  const std::string b = WritePersonRecord(p);
  ASSERT_EQ(b.size(), kPersonRecordSize);
  EXPECT_EQ(static_cast<unsigned char>(b[0]), 25);
  EXPECT_EQ(b.substr(1, 25), std::string(25, 'N'));
  EXPECT_EQ(static_cast<unsigned char>(b[26]), 25);
  EXPECT_EQ(b.substr(27, 25), std::string(25, 'V'));
  EXPECT_EQ(b[52], 0);
}

TEST(IdCounterLayout, FourBytesLittleEndian) {
  EXPECT_EQ(WriteIdCounter(2), Bytes({2, 0, 0, 0}));
  EXPECT_EQ(WriteIdCounter(0x01020304), Bytes({4, 3, 2, 1}));
  EXPECT_EQ(WriteIdCounter(-2), Bytes({0xFE, 0xFF, 0xFF, 0xFF}));
  std::int32_t v = 0;
  ASSERT_TRUE(ReadIdCounter(Bytes({0x39, 0x30, 0, 0}), v));
  EXPECT_EQ(v, 12345);
  v = 99;
  EXPECT_FALSE(ReadIdCounter(Bytes({1, 0, 0}), v));
  EXPECT_EQ(v, 99);
}

// Person 300, password "AB" (stored complemented), completed, started
// 5.3.1993 9:07:10, ended 6.3.1993 10:00:00, test 2, Score A = 5,
// Score Z = −3, MaxScore B = 260, answers: 1 → value 0, 2 → value 3, 3 "-",
// the rest "X".
std::string ResultFixture() {
  std::string b;
  b += Bytes({0x2C, 0x01, 0, 0});                        // PersonId at 0
  b += Bytes({2, 0xBE, 0xBD}) + Zeros(18);               // Password at 4
  b += Bytes({1});                                       // Completed at 25
  b += Bytes({0xE5, 0x48, 0x65, 0x1A});                  // StartTime at 26
  b += Bytes({0x00, 0x50, 0x66, 0x1A});                  // EndTime at 30
  b += Bytes({2});                                       // TestNo at 34
  b += Bytes({5, 0}) + Zeros(48) + Bytes({0xFD, 0xFF});  // Score at 35
  b += Bytes({0, 0, 0x04, 0x01}) + Zeros(48);            // MaxScore at 87
  b += Bytes({255, 202, 205, '-'}) + std::string(252, 'X');  // Answers at 139
  return b;
}

TEST(ResultRecordLayout, WritesTheHandMadeBytes) {
  ResultRecord r;
  r.PersonId = 300;
  r.Password = Bytes({0xBE, 0xBD});
  r.Completed = true;
  r.StartTime = 0x1A6548E5;
  r.EndTime = 0x1A665000;
  r.TestNo = 2;
  r.Score[ScaleIndex('A')] = 5;
  r.Score[ScaleIndex('Z')] = -3;
  r.MaxScore[ScaleIndex('B')] = 260;
  r.Answers[0] = static_cast<char>(AnswerByte(0));
  r.Answers[1] = static_cast<char>(AnswerByte(3));
  r.Answers[2] = '-';

  const std::string fixture = ResultFixture();
  ASSERT_EQ(fixture.size(), kResultRecordSize);
  EXPECT_EQ(WriteResultRecord(r), fixture);

  ResultRecord back;
  ASSERT_TRUE(ReadResultRecord(fixture, back));
  EXPECT_EQ(back, r);
}

TEST(ResultRecordLayout, FreshRecord) {
  const ResultRecord r = FreshResult();
  const std::string b = WriteResultRecord(r);
  EXPECT_EQ(b.substr(0, 139), Zeros(139));
  EXPECT_EQ(b.substr(139), Bytes({255}) + std::string(255, 'X'));
}

TEST(ResultRecordLayout, AnswerStates) {
  EXPECT_EQ(AnswerValue(202), 0);
  EXPECT_EQ(AnswerValue(205), 3);
  EXPECT_EQ(AnswerByte(-202), 0);
  EXPECT_EQ(AnswerByte(60), 6);  // low eight bits of 262
  EXPECT_TRUE(IsAnswered(202));
  EXPECT_FALSE(IsAnswered('X'));
  EXPECT_FALSE(IsAnswered('-'));
}

TEST(ResultRecordLayout, DamagedTextFieldsStayInsideTheirFields) {
  std::string b = ResultFixture();
  b[4] = static_cast<char>(200);  // password length above 20
  b[139] = 3;                     // answers claim only three characters
  ResultRecord r;
  ASSERT_TRUE(ReadResultRecord(b, r));
  EXPECT_EQ(r.Password.size(), 20u);
  EXPECT_EQ(r.Password.substr(0, 2), Bytes({0xBE, 0xBD}));
  ASSERT_EQ(r.Answers.size(), kAnswersLength);  // every state stays addressable
  EXPECT_EQ(r.Answers[3], 'X');
  EXPECT_FALSE(ReadResultRecord(b.substr(0, 394), r));
}

TEST(ResultRecordLayout, ShortAnswersInMemoryAreWrittenFull) {
  ResultRecord r;
  r.Answers = "ab";
  const std::string b = WriteResultRecord(r);
  ASSERT_EQ(b.size(), kResultRecordSize);
  EXPECT_EQ(static_cast<unsigned char>(b[139]), 255);
  EXPECT_EQ(b.substr(140, 3), "abX");
}

}  // namespace
}  // namespace zor::persons
