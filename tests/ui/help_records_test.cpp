// The .HIX/.HLP records as the viewer reads and the compiler writes them,
// against bytes laid out by hand.
#include "ui/help_records.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "tests/support/full_text.h"
#include "tests/ui/help_files.h"

namespace zor::ui {
namespace {

// 70000 and 300000 do not fit 16 bits, so a writer that shortens these fields fails here. The 0
// between the references is a real record number and must not end the list.
TEST(HelpRecords, IndexRecordBytesAndBack) {
  HelpIndexRecord rec;
  rec.context = 900;
  rec.firstText = 70000;
  rec.lineCount = 12;
  rec.referenceCount = 3;
  rec.references = {4, 0, 300000};
  const std::string bytes = WriteHelpIndexRecord(rec);
  EXPECT_EQ(bytes, testing::IndexRecordBytes(900, 70000, 12, {4, 0, 300000}));
  EXPECT_EQ(ReadHelpIndexRecord(bytes), rec);
}

// The record has 16 bits for the context: 61000 is stored as 61000 - 65536 = -4536 and has to be
// read back as unsigned.
TEST(HelpRecords, ContextAboveTheSignedRangeKeepsItsBits) {
  HelpIndexRecord rec;
  rec.context = 61000;
  const std::string bytes = WriteHelpIndexRecord(rec);
  EXPECT_EQ(bytes, testing::IndexRecordBytes(61000 - 65536, 0, 0, {}));
  EXPECT_EQ(ReadHelpIndexRecord(bytes).context, 61000);
}

// A line of exactly kHelpLineWidth characters must not lose its last one to the cut.
TEST(HelpRecords, LineAtFullWidthComesBackWhole) {
  const std::string line = zor::testing::FullText(kHelpLineWidth);
  EXPECT_EQ(ReadHelpTextRecord(WriteHelpTextRecord(line)), line);
}

TEST(HelpRecords, TextRecordIsCutTo76) {
  const std::string longLine(80, 'x');
  const std::string bytes = WriteHelpTextRecord(longLine);
  EXPECT_EQ(bytes, testing::LineRecordBytes(longLine));
  EXPECT_EQ(ReadHelpTextRecord(bytes), std::string(76, 'x'));
  const std::string umlauts = platform::Utf8ToCp437("Größe");
  EXPECT_EQ(WriteHelpTextRecord(umlauts), testing::LineRecordBytes("Größe"));
  EXPECT_EQ(ReadHelpTextRecord(WriteHelpTextRecord(umlauts)), umlauts);
  // a damaged length byte reads no further than the line's room
  std::string damaged = WriteHelpTextRecord("abc");
  // 200 is more than the 76 bytes behind the length byte, so the reader has to limit the length
  // itself.
  damaged[0] = static_cast<char>(200);
  EXPECT_EQ(ReadHelpTextRecord(damaged).size(), 76u);
}

}  // namespace
}  // namespace zor::ui
