// CP437, the character set of the PC text screen and of every stored text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zor::platform {

// Unicode code point of each CP437 code, with the glyphs of the control range
// (☺ ☻ ♥ … ► ◄ ↑ ↓ ▲ ▼) as the text screen shows them. Code 0 shows as a blank.
inline constexpr std::array<char32_t, 256> kCp437Unicode = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

namespace detail {

struct Cp437Form {
  char32_t cp;
  std::uint8_t code;
};

// Every code point with a CP437 form but ASCII, sorted by code point: the
// glyphs of the table (control range and codes 127–255), then the look-alikes
// folded onto the nearest CP437 character. Where both name a code point, the
// table's entry comes first and counts.
inline constexpr auto kCp437Forms = [] {
  constexpr Cp437Form kFolds[] = {
      {U'\u03B2', 225}, {U'\u1E9E', 225},                    // β, ẞ
      {U'\u2205', 237}, {U'\u00F8', 237},                    // ∅, ø
      {U'\u2208', 238}, {U'\u20AC', 238},                    // ∈, € (ε is the nearest)
      {U'\u03A0', 227}, {U'\u220F', 227},                    // Π, ∏
      {U'\u2211', 228},                                      // ∑
      {U'\u2126', 234},                                      // Ω (ohm sign)
      {U'\u00D0', 235}, {U'\u00F0', 235},                    // Ð, ð
      {U'\u2030', 37},                                       // ‰
      {U'\u201E', 34}, {U'\u201C', 34}, {U'\u201D', 34},     // „ " "
      {U'\u2018', 39}, {U'\u2019', 39}, {U'\u201A', 39},     // ' ' ‚
      {U'\u2013', 45}, {U'\u2014', 45},                      // – —
      {U'\u2026', 250},                                      // … (no room for three dots)
  };
  std::array<Cp437Form, 31 + 129 + std::size(kFolds)> forms{};
  std::size_t n = 0;
  for (int i = 1; i < 256; ++i) {
    if (i >= 0x20 && i < 0x7F) continue;
    forms[n++] = {kCp437Unicode[static_cast<std::size_t>(i)], static_cast<std::uint8_t>(i)};
  }
  for (const Cp437Form& f : kFolds) forms[n++] = f;
  // A stable insertion sort: equal code points keep the table's entry first.
  for (std::size_t i = 1; i < forms.size(); ++i) {
    for (std::size_t j = i; j > 0 && forms[j - 1].cp > forms[j].cp; --j) {
      const Cp437Form t = forms[j - 1];
      forms[j - 1] = forms[j];
      forms[j] = t;
    }
  }
  return forms;
}();

}  // namespace detail

// CP437 code of a Unicode code point, or -1. ASCII maps to itself; control
// characters (below 32 and 127) map to themselves too, so that line ends and
// the like survive. The glyph code points of the control range map back to
// their codes, and a few look-alikes fold onto the nearest CP437 character
// (for example U+03B2 β and U+1E9E ẞ onto 225, the code of ß). A binary
// search of the sorted forms: this runs for every character typed and shown.
constexpr int UnicodeToCp437(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  const auto& forms = detail::kCp437Forms;
  std::size_t low = 0, high = forms.size();
  while (low < high) {  // the first form whose code point is not below cp
    const std::size_t mid = low + (high - low) / 2;
    if (forms[mid].cp < cp) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low < forms.size() && forms[low].cp == cp ? forms[low].code : -1;
}

// Decodes one UTF-8 sequence starting at s[i]; advances i. Returns the code point
// or U+FFFD for a malformed sequence (one byte consumed).
constexpr char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) { ++i; return b0; }
  int len = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; }
  else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; }
  else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; }
  else { ++i; return U'\uFFFD'; }
  if (i + static_cast<std::size_t>(len) > s.size()) { ++i; return U'\uFFFD'; }
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) { ++i; return U'\uFFFD'; }
    cp = (cp << 6) | (b & 0x3F);
  }
  const bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return U'\uFFFD'; }
  i += static_cast<std::size_t>(len);
  return cp;
}

// UTF-8 → CP437; characters without a CP437 form become '?'.
std::string Utf8ToCp437(std::string_view utf8);
// CP437 → UTF-8, every code through kCp437Unicode except that the control
// characters 10 and 13 stay line ends when keepLineEnds is set.
std::string Cp437ToUtf8(std::string_view cp437, bool keepLineEnds = false);
// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t cp);

namespace detail {
template <std::size_t N>
struct Utf8Literal {
  char text[N]{};
  constexpr Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

template <Utf8Literal S>
struct Cp437Literal {
  static constexpr auto Convert() {
    struct Result { std::array<char, sizeof(S.text)> bytes{}; std::size_t size = 0; } r;
    std::string_view in(S.text, sizeof(S.text) - 1);
    std::size_t i = 0;
    while (i < in.size()) {
      const int c = UnicodeToCp437(DecodeUtf8(in, i));
      if (c < 0) throw "character without a CP437 form in a _cp literal";
      r.bytes[r.size++] = static_cast<char>(static_cast<unsigned char>(c));
    }
    return r;
  }
  static constexpr auto value = Convert();
};
}  // namespace detail

// "Größe"_cp: a UTF-8 literal converted to CP437 at compile time.
template <detail::Utf8Literal S>
constexpr std::string_view operator""_cp() {
  return {detail::Cp437Literal<S>::value.bytes.data(), detail::Cp437Literal<S>::value.size};
}

}  // namespace zor::platform

// So that any module can write "…"_cp after `using namespace zor::literals;`.
namespace zor::literals {
using zor::platform::operator""_cp;
}
