/*
 * Converts whole strings between UTF-8 and CP437, one character at a time, with the table and
 * decoder of the header.
 */
#include "platform/cp437.h"

namespace zor::platform {

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // For example ü, U+00FC, gives 0xC3 and 0xBC.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    // DecodeUtf8 moves i on by at least one byte, so the loop ends on malformed input too, which
    // turns into '?'.
    const int c = UnicodeToCp437(DecodeUtf8(utf8, i));
    out += static_cast<char>(c < 0 ? '?' : c);
  }
  return out;
}

std::string Cp437ToUtf8(std::string_view cp437, bool keepLineEnds) {
  std::string out;
  out.reserve(cp437.size() * 2);
  for (const char ch : cp437) {
    const auto code = static_cast<unsigned char>(ch);
    // Without keepLineEnds a 10 comes out as its screen glyph, U+25D9.
    if (keepLineEnds && (code == 10 || code == 13)) {
      out += ch;
    } else {
      AppendUtf8(out, kCp437Unicode[code]);
    }
  }
  return out;
}

}  // namespace zor::platform
