#include "platform/little_endian.h"

#include <gtest/gtest.h>

namespace zor::platform {
namespace {

TEST(LittleEndian, NumbersAtOffsets) {
  std::string bytes(9, '\0');
  PutU8(bytes, 0, 0xAB);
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

}  // namespace
}  // namespace zor::platform
