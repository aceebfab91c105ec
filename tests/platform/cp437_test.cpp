#include "platform/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <map>

namespace zor::platform {
namespace {

using namespace zor::literals;

TEST(Cp437, LiteralConvertsUmlautsAtCompileTime) {
  constexpr std::string_view text = "Größe ÄÖÜäöüß"_cp;
  // Thirteen characters give thirteen bytes; the same text takes 22 bytes in UTF-8, because nine
  // of its letters need two each.
  static_assert(text.size() == 13);
  // The literal is split before the e because a hex escape swallows every hex digit that follows,
  // and e is one.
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

// Every code against the C library's own IBM437 table; the control range,
// which iconv maps to control characters, against the glyphs the PC screen
// shows there, written out.
TEST(Cp437, EveryCodeIsTheCharacterOfIbm437) {
  const iconv_t cd = iconv_open("UTF-32LE", "IBM437");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "no IBM437 in this C library";
  const char32_t kControlGlyphs[32] = {
      U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
      U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
      U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
      U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
  for (int code = 0; code < 256; ++code) {
    char32_t want = 0;
    if (code < 32) {
      want = kControlGlyphs[code];
    } else if (code == 127) {
      want = U'\u2302';  // ⌂
    } else {
      char in = static_cast<char>(code);
      char out[4];
      char* ip = &in;
      char* op = out;
      // iconv moves both pointers and counts both sizes down, so they are set afresh for each
      // code. Naming the byte order in UTF-32LE keeps a byte order mark out of the four output
      // bytes.
      std::size_t il = 1, ol = sizeof out;
      ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<std::size_t>(-1)) << code;
      std::memcpy(&want, out, sizeof want);
    }
    EXPECT_EQ(static_cast<std::uint32_t>(kCp437Unicode[static_cast<std::size_t>(code)]), static_cast<std::uint32_t>(want))
        << "CP437 code " << code;
  }
  iconv_close(cd);
}

// Over every code point of the first planes: ASCII is itself, each glyph of
// the table finds its code, each look-alike its character, and nothing else
// has a form.
TEST(Cp437, EveryCodePointFindsItsFormAndNoOtherHasOne) {
  const std::pair<char32_t, int> folds[] = {
      {U'\u03B2', 225}, {U'\u1E9E', 225}, {U'\u2205', 237}, {U'\u00F8', 237}, {U'\u2208', 238}, {U'\u20AC', 238},
      {U'\u03A0', 227}, {U'\u220F', 227}, {U'\u2211', 228}, {U'\u2126', 234}, {U'\u00D0', 235}, {U'\u00F0', 235},
      {U'\u2030', 37},  {U'\u201E', 34},  {U'\u201C', 34},  {U'\u201D', 34},  {U'\u2018', 39},  {U'\u2019', 39},
      {U'\u201A', 39},  {U'\u2013', 45},  {U'\u2014', 45},  {U'\u2026', 250}};
  std::map<char32_t, int> expected;
  for (int code = 1; code < 256; ++code) {
    if (code >= 0x20 && code < 0x7F) continue;
    expected.emplace(kCp437Unicode[static_cast<std::size_t>(code)], code);
  }
  for (const auto& [cp, code] : folds) expected.emplace(cp, code);
  int withForm = 0;
  for (char32_t cp = 0; cp < 0x30000; ++cp) {
    const int got = UnicodeToCp437(cp);
    if (cp < 0x80) {
      ASSERT_EQ(got, static_cast<int>(cp));
      continue;
    }
    const auto it = expected.find(cp);
    ASSERT_EQ(got, it == expected.end() ? -1 : it->second) << "U+" << std::hex << static_cast<std::uint32_t>(cp);
    withForm += got >= 0;
  }
  EXPECT_EQ(withForm, static_cast<int>(expected.size()));
  static_assert(UnicodeToCp437(U'ß') == 225 && UnicodeToCp437(U'\u2592') == 177 && UnicodeToCp437(U'\u2026') == 250);
}

TEST(Cp437, GlyphsOfTheControlRange) {
  EXPECT_EQ(Cp437ToUtf8("\x10\x11\x18\x19\x1E\x1F\xFE"), "►◄↑↓▲▼■");
  EXPECT_EQ(Utf8ToCp437("►◄↑↓▲▼■"), "\x10\x11\x18\x19\x1E\x1F\xFE");
  EXPECT_EQ(Cp437ToUtf8("a\r\nb", true), "a\r\nb");
}

TEST(Cp437, MalformedUtf8BecomesQuestionMarks) {
  EXPECT_EQ(Utf8ToCp437("a\xC3"), "a?");
  // A cut sequence gives one question mark per byte, while the complete four-byte character below
  // gives a single one.
  EXPECT_EQ(Utf8ToCp437("\xE2\x82"), "??");
  EXPECT_EQ(Utf8ToCp437("\xC0\xAF"), "??");  // overlong
  EXPECT_EQ(Utf8ToCp437("\xF0\x9F\x98\x80"), "?");  // no CP437 form
}

}  // namespace
}  // namespace zor::platform
