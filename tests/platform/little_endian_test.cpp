/*
 * Writes numbers and length-prefixed strings into byte strings at fixed offsets, compares the
 * exact bytes and reads them back.
 */
#include "platform/little_endian.h"

#include <gtest/gtest.h>

namespace zor::platform {
namespace {

TEST(LittleEndian, NumbersAtOffsets) {
  std::string bytes(9, '\0');
  PutU8(bytes, 0, 0xAB);
  // The value wraps modulo 65536: 65536 - 536 = 65000 = 0xFDE8, stored as E8 FD.
  PutI16(bytes, 1, -536);  // 65000 stored in 16 bits
  PutU32(bytes, 3, 0x12345678u);
  PutI16(bytes, 7, 0x0102);
  EXPECT_EQ(bytes, std::string("\xAB\xE8\xFD\x78\x56\x34\x12\x02\x01", 9));
  EXPECT_EQ(GetU8(bytes, 0), 0xAB);
  EXPECT_EQ(GetI16(bytes, 1), -536);
  EXPECT_EQ(GetU16(bytes, 1), 65000);
  EXPECT_EQ(GetU32(bytes, 3), 0x12345678u);
  EXPECT_EQ(GetI32(std::string("\xFF\xFF\xFF\xFF", 4), 0), -1);
}

TEST(LengthPrefixed, CutToTheCapacityOnBothWays) {
  std::string field(1 + 5, 'x');
  PutLengthPrefixed(field, 0, 5, "Größe_long");
  // The cut counts bytes, not characters, so only the first byte of the ß remains.
  EXPECT_EQ(field, std::string("\x05Gr\xC3\xB6\xC3", 6)) << "cut to 5 bytes";
  PutLengthPrefixed(field, 0, 5, "ab");
  EXPECT_EQ(field, std::string("\x02" "ab\0\0\0", 6)) << "rest of the field is zero";
  EXPECT_EQ(GetLengthPrefixed(field, 0, 5), "ab");
  // A length of 200 is capped at 5, and the appended y bytes must stay unread.
  field[0] = static_cast<char>(200);  // damaged length byte
  EXPECT_EQ(GetLengthPrefixed(field + "yyyy", 0, 5), std::string("ab\0\0\0", 5));
}

}  // namespace
}  // namespace zor::platform
