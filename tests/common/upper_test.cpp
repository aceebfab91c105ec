/*
 * Checks German upper-casing on CP437 text, first on whole strings and then on the 256 byte values
 * one by one. Only a to z and the three umlauts change, each to a single other byte, so the length
 * stays the same.
 */
#include "analyse/common/upper.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace zor::common {
namespace {

using namespace zor::literals;

TEST(UpperGerman, TableOfCases) {
  struct Case {
    std::string_view in, out;
  } cases[] = {
      {"", ""},
      {"müller", "MÜLLER"},
      {"Jürgen Öztürk", "JÜRGEN ÖZTÜRK"},
      {"ärger äöü ÄÖÜ", "ÄRGER ÄÖÜ ÄÖÜ"},
      {"straße", "STRAßE"},  // ß has no capital here
      {"abc-xyz 0123 {}", "ABC-XYZ 0123 {}"},
      {"éàç", "éàç"},  // other accented letters stay
  };
  for (const Case& c : cases) {
    const std::string in = platform::Utf8ToCp437(c.in);
    const std::string out = UpperGerman(in);
    EXPECT_EQ(platform::Cp437ToUtf8(out), c.out) << c.in;
    EXPECT_EQ(out.size(), in.size()) << c.in;
  }
}

TEST(UpperGerman, EveryByteOutsideTheLettersStays) {
  for (int b = 0; b < 256; ++b) {
    const auto ch = static_cast<std::uint8_t>(b);
    std::uint8_t expected = ch;
    if (ch >= 'a' && ch <= 'z') expected = static_cast<std::uint8_t>(ch - 32);
    // The CP437 umlauts follow no fixed offset as a to z do: ä 132 to Ä 142, ö 148 to Ö 153, ü 129
    // to Ü 154.
    if (ch == 132) expected = 142;
    if (ch == 148) expected = 153;
    if (ch == 129) expected = 154;
    EXPECT_EQ(UpperGermanChar(ch), expected) << b;
  }
  // byte 0 inside a text is kept, not taken as the end
  EXPECT_EQ(UpperGerman(std::string_view("a\0b", 3)), std::string("A\0B", 3));
}

}  // namespace
}  // namespace zor::common
