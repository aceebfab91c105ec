/*
 * Fixes the byte layout of the index and text records by reading hand-made bytes, comparing the
 * fields and, for well-formed records, writing them back to the same bytes. Input of the wrong
 * size is refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "analyse/evaluation/report_records.h"

namespace zor::evaluation {
namespace {

// The cast is needed because values above 0x7F may not fit a signed char.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

TEST(ReportRecords, IndexRecordLayout) {
  // The low byte comes first: 39 30 is 0x3039 = 12345. The set top bit in 81 and the FF FF show
  // that both later fields are signed.
  const std::string bytes = Bytes({0x39, 0x30, 0x04, 0x03, 0x02, 0x81, 0xFF, 0xFF});
  IndexRecord rec;
  ASSERT_TRUE(ReadIndexRecord(bytes, rec));
  EXPECT_EQ(rec.BlockNo, 12345);
  EXPECT_EQ(rec.FirstLine, static_cast<std::int32_t>(0x81020304u));
  EXPECT_EQ(rec.LineCount, -1);
  EXPECT_EQ(WriteIndexRecord(rec), bytes);
  EXPECT_FALSE(ReadIndexRecord(bytes.substr(0, 7), rec));
  EXPECT_FALSE(ReadIndexRecord(bytes + "x", rec));
}

TEST(ReportRecords, TextRecordLayout) {
  // One length byte, 65 bytes of text and one end byte; unused text bytes are zero when written.
  std::string bytes(67, '\0');
  bytes[0] = 3;
  bytes.replace(1, 3, "abc");
  bytes[66] = 1;
  TextRecord rec;
  ASSERT_TRUE(ReadTextRecord(bytes, rec));
  EXPECT_EQ(rec.Text, "abc");
  EXPECT_TRUE(rec.ParagraphEnd);
  EXPECT_EQ(WriteTextRecord(rec), bytes);

  // A damaged length byte reads no further than the field; any non-zero
  // end byte ends the paragraph.
  std::string damaged(67, 'x');
  damaged[0] = static_cast<char>(200);
  damaged[66] = static_cast<char>(0x80);
  ASSERT_TRUE(ReadTextRecord(damaged, rec));
  EXPECT_EQ(rec.Text, std::string(65, 'x'));
  EXPECT_TRUE(rec.ParagraphEnd);
  damaged[66] = 0;
  ASSERT_TRUE(ReadTextRecord(damaged, rec));
  EXPECT_FALSE(rec.ParagraphEnd);
  EXPECT_FALSE(ReadTextRecord(damaged.substr(1), rec));
}

}  // namespace
}  // namespace zor::evaluation
