#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace zor::platform {
namespace {

using namespace zor::literals;

TEST(Cp437, LiteralConvertsUmlautsAtCompileTime) {
  constexpr std::string_view text = "Größe ÄÖÜäöüß"_cp;
  static_assert(text.size() == 13);
  EXPECT_EQ(text, "Gr\x94\xE1" "e \x8E\x99\x9A\x84\x94\x81\xE1");
}

TEST(Cp437, EveryCodeRoundTripsThroughUtf8) {
  for (int code = 1; code < 256; ++code) {
    if (code == 10 || code == 13) continue;
    const std::string one(1, static_cast<char>(code));
    const std::string utf8 = Cp437ToUtf8(one);
    EXPECT_EQ(Utf8ToCp437(utf8), code < 32 || code == 127 ? std::string(1, static_cast<char>(code)) : one) << code;
  }
}

TEST(Cp437, GlyphsOfTheControlRange) {
  EXPECT_EQ(Cp437ToUtf8("\x10\x11\x18\x19\x1E\x1F\xFE"), "►◄↑↓▲▼■");
  EXPECT_EQ(Utf8ToCp437("►◄↑↓▲▼■"), "\x10\x11\x18\x19\x1E\x1F\xFE");
  EXPECT_EQ(Cp437ToUtf8("a\r\nb", true), "a\r\nb");
}

TEST(Cp437, MalformedUtf8BecomesQuestionMarks) {
  EXPECT_EQ(Utf8ToCp437("a\xC3"), "a?");
  EXPECT_EQ(Utf8ToCp437("\xE2\x82"), "??");
  EXPECT_EQ(Utf8ToCp437("\xC0\xAF"), "??");  // overlong
  EXPECT_EQ(Utf8ToCp437("\xF0\x9F\x98\x80"), "?");  // no CP437 form
}

}  // namespace
}  // namespace zor::platform
