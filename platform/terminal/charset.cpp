/*
 * Builds and applies the tables between CP437 and the terminal's character set. FromLocale finds
 * the codeset name and hands it to the constructor, which keeps the UTF-8 table of the default
 * constructor or replaces it code by code, trying iconv, SimplerForm, the alternate set and
 * AsciiForm in that order. After that the tables are only read: glyphs_ may need the alternate
 * set, plain_ holds bytes for running text that do without it, and input_ decodes incoming bytes.
 * In UTF-8 the text methods use neither plain_ nor input_.
 */
#include "platform/terminal/charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "platform/cp437.h"

namespace zor::platform::terminal {
namespace {

// The VT100 line-drawing letter of a character, 0 when it has none.
char VtLetter(char32_t cp) {
  // The constructor passes the result of SimplerForm, so double lines need no case: U+2554 arrives
  // as U+250C and gives l. The letter is the key to look up in acsc, not the byte to send.
  switch (cp) {
    case U'\u2518': return 'j';
    case U'\u2510': return 'k';
    case U'\u250C': return 'l';
    case U'\u2514': return 'm';
    case U'\u253C': return 'n';
    case U'\u2500': return 'q';
    case U'\u251C': return 't';
    case U'\u2524': return 'u';
    case U'\u2534': return 'v';
    case U'\u252C': return 'w';
    case U'\u2502': return 'x';
    case U'\u2592': return 'a';
    case U'\u2588': return '0';
    case U'\u2666': return '`';
    case U'\u00B0': return 'f';
    case U'\u00B1': return 'g';
    case U'\u2190': return ',';
    case U'\u2192': return '+';
    case U'\u2193': return '.';
    case U'\u2191': return '-';
    case U'\u00B7': return '~';
    case U'\u2264': return 'y';
    case U'\u2265': return 'z';
    case U'\u03C0': return '{';
    case U'\u00A3': return '}';
    default: return 0;
  }
}

// The single byte of cp in the set cd converts to, or −1.
int ByteOf(iconv_t cd, char32_t cp) {
  char in[4];
  std::memcpy(in, &cp, sizeof in);
  char out[8];
  char* ip = in;
  char* op = out;
  std::size_t il = sizeof in;
  std::size_t ol = sizeof out;
  // Resets the descriptor, so that an earlier failed conversion leaves no state behind for this
  // one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) return -1;
  if (op - out != 1) return -1;
  return static_cast<unsigned char>(out[0]);
}

// The character of a single byte of the set cd converts from, or 0.
char32_t CharOf(iconv_t cd, unsigned char b) {
  char in[1] = {static_cast<char>(b)};
  char32_t cp = 0;
  char out[4];
  char* ip = in;
  char* op = out;
  std::size_t il = 1;
  std::size_t ol = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // An incomplete lead byte makes iconv fail; ol is 0 only when a whole four-byte UTF-32 character
  // was written.
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || ol != 0) return 0;
  std::memcpy(&cp, out, sizeof cp);
  return cp;
}

TerminalCharset::Glyph GlyphOfBytes(std::string_view bytes, bool acs) {
  TerminalCharset::Glyph g;
  g.length = static_cast<std::uint8_t>(std::min<std::size_t>(bytes.size(), g.bytes.size()));
  std::memcpy(g.bytes.data(), bytes.data(), g.length);
  g.acs = acs;
  return g;
}

bool IsSingleByteSet(std::string_view codeset) {
  // ANSI_X3.4-1968 is glibc's name for the plain ASCII of the C locale; like an empty name it
  // leads to UTF-8.
  if (codeset.empty() || codeset == "UTF-8" || codeset == "utf8" || codeset == "ANSI_X3.4-1968") return false;
  const iconv_t cd = iconv_open(std::string(codeset).c_str(), "UTF-32LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  // Every byte of a single-byte set decodes on its own; a multi-byte set
  // (EUC, Shift-JIS) leaves lead bytes incomplete.
  const iconv_t back = iconv_open("UTF-32LE", std::string(codeset).c_str());
  bool single = back != reinterpret_cast<iconv_t>(-1);
  if (single) {
    int decoded = 0;
    for (int b = 0xA0; b < 0x100; ++b)
      if (CharOf(back, static_cast<unsigned char>(b)) != 0) ++decoded;
    // Of the 96 bytes from 0xA0 to 0xFF at least 65 must decode, so a set may leave up to 31
    // undefined and still pass.
    single = decoded > 64;
    iconv_close(back);
  }
  iconv_close(cd);
  return single;
}

}  // namespace

// Each replacement has its own case in VtLetter and in AsciiForm, and none is simplified further,
// so one call is enough. A new replacement needs both cases too.
char32_t SimplerForm(char32_t cp) {
  switch (cp) {
    case U'\u2550': return U'\u2500';                                          // ═
    case U'\u2551': return U'\u2502';                                          // ║
    case U'\u2554': case U'\u2552': case U'\u2553': return U'\u250C';          // ╔ ╒ ╓
    case U'\u2557': case U'\u2555': case U'\u2556': return U'\u2510';          // ╗ ╕ ╖
    case U'\u255A': case U'\u2558': case U'\u2559': return U'\u2514';          // ╚ ╘ ╙
    case U'\u255D': case U'\u255B': case U'\u255C': return U'\u2518';          // ╝ ╛ ╜
    case U'\u2560': case U'\u255E': case U'\u255F': return U'\u251C';          // ╠ ╞ ╟
    case U'\u2563': case U'\u2561': case U'\u2562': return U'\u2524';          // ╣ ╡ ╢
    case U'\u2566': case U'\u2564': case U'\u2565': return U'\u252C';          // ╦ ╤ ╥
    case U'\u2569': case U'\u2567': case U'\u2568': return U'\u2534';          // ╩ ╧ ╨
    case U'\u256C': case U'\u256A': case U'\u256B': return U'\u253C';          // ╬ ╪ ╫
    case U'\u2591': case U'\u2593': return U'\u2592';                          // ░ ▓
    case U'\u2584': case U'\u2580': case U'\u258C': case U'\u2590': case U'\u25A0':
      return U'\u2588';                                                        // ▄ ▀ ▌ ▐ ■
    case U'\u25B2': return U'\u2191';                                          // ▲
    case U'\u25BC': return U'\u2193';                                          // ▼
    case U'\u25C4': return U'\u2190';                                          // ◄
    case U'\u25BA': return U'\u2192';                                          // ►
    case U'\u2219': case U'\u2022': return U'\u00B7';                          // ∙ •
    default: return cp;
  }
}

char AsciiForm(char32_t cp) {
  // Plain ASCII characters have no case and would give a question mark; the constructor deals with
  // codes 0x20 to 0x7E before it calls this.
  switch (SimplerForm(cp)) {
    case U'\u2500': return '-';
    case U'\u2502': return '|';
    case U'\u250C': case U'\u2510': case U'\u2514': case U'\u2518':
    case U'\u251C': case U'\u2524': case U'\u252C': case U'\u2534': case U'\u253C':
      return '+';
    case U'\u2592': return ':';
    case U'\u2588': return '#';
    case U'\u2191': return '^';
    case U'\u2193': return 'v';
    case U'\u2190': return '<';
    case U'\u2192': return '>';
    case U'\u00B7': return '.';
    case U'\u00A0': return ' ';
    default: return '?';
  }
}

TerminalCharset::TerminalCharset() {
  for (int c = 0; c < 256; ++c) {
    std::string s;
    AppendUtf8(s, kCp437Unicode[static_cast<std::size_t>(c)]);
    glyphs_[static_cast<std::size_t>(c)] = GlyphOfBytes(s, false);
    input_[static_cast<std::size_t>(c)] = -1;
  }
}

TerminalCharset::TerminalCharset(std::string_view codeset, const AcsCaps& acs) : TerminalCharset() {
  // The delegated constructor has already filled the UTF-8 table, so returning here or below
  // leaves a complete UTF-8 object.
  if (!IsSingleByteSet(codeset)) return;
  const iconv_t out = iconv_open(std::string(codeset).c_str(), "UTF-32LE");
  const iconv_t in = iconv_open("UTF-32LE", std::string(codeset).c_str());
  if (out == reinterpret_cast<iconv_t>(-1) || in == reinterpret_cast<iconv_t>(-1)) {
    if (out != reinterpret_cast<iconv_t>(-1)) iconv_close(out);
    if (in != reinterpret_cast<iconv_t>(-1)) iconv_close(in);
    return;
  }
  utf8_ = false;
  acs_ = acs;
  const bool haveAcs = !acs.enter.empty() && !acs.leave.empty();
  for (int c = 0; c < 256; ++c) {
    const char32_t cp = kCp437Unicode[static_cast<std::size_t>(c)];
    const char32_t simpler = SimplerForm(cp);
    std::string bytes;
    bool viaAcs = false;
    // The first choice that fits wins, and control bytes are refused because the terminal would
    // not draw them. In ISO-8859-1, U+2219 has no byte but its simpler form U+00B7 has 0xB7;
    // U+2550 has none in either form and looks for q in acsc.
    if (c >= 0x20 && c < 0x7F) {
      bytes = std::string(1, static_cast<char>(c));
    } else if (const int b = ByteOf(out, cp); b >= 0x20 && b != 0x7F && !(b >= 0x80 && b < 0xA0)) {
      bytes = std::string(1, static_cast<char>(b));
    } else if (const int s = simpler != cp ? ByteOf(out, simpler) : -1; s >= 0xA0) {
      bytes = std::string(1, static_cast<char>(s));
    } else if (const char letter = VtLetter(simpler); letter != 0 && haveAcs) {
      // The bound skips an odd byte at the end of acsc. Without a matching pair bytes stays empty,
      // and the ASCII form below is used.
      for (std::size_t i = 0; i + 1 < acs.acsc.size(); i += 2) {
        if (acs.acsc[i] != letter) continue;
        bytes = std::string(1, acs.acsc[i + 1]);
        viaAcs = true;
        break;
      }
    }
    if (bytes.empty()) bytes = std::string(1, AsciiForm(cp));
    glyphs_[static_cast<std::size_t>(c)] = GlyphOfBytes(bytes, viaAcs);
    // Running text is sent outside the alternate set, where the byte for U+2500, commonly q, would
    // show as a letter, so the hyphen is stored instead.
    plain_[static_cast<std::size_t>(c)] = viaAcs ? AsciiForm(cp) : bytes[0];
  }
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = b < 0x80 ? static_cast<char32_t>(b) : CharOf(in, static_cast<unsigned char>(b));
    input_[static_cast<std::size_t>(b)] =
        static_cast<std::int16_t>(b < 0x20 || b == 0x7F || (b >= 0x80 && b < 0xA0) || cp == 0 ? -1 : UnicodeToCp437(cp));
  }
  iconv_close(out);
  iconv_close(in);
}

TerminalCharset TerminalCharset::FromLocale(const AcsCaps& acs) {
  const char* current = setlocale(LC_CTYPE, nullptr);
  // A later setlocale call may overwrite the string that current points to, hence the copy.
  const std::string saved = current != nullptr ? current : "C";
  std::string codeset;
  // nl_langinfo answers for the locale in force, so it is read before the old one is restored. If
  // the environment's locale cannot be set, codeset stays empty and UTF-8 results.
  if (setlocale(LC_CTYPE, "") != nullptr) codeset = nl_langinfo(CODESET);
  setlocale(LC_CTYPE, saved.c_str());
  return TerminalCharset(codeset, acs);
}

std::string TerminalCharset::ToTerminal(std::string_view cp437) const {
  if (utf8_) return Cp437ToUtf8(cp437, true);
  std::string out;
  out.reserve(cp437.size());
  for (const char ch : cp437) {
    const auto code = static_cast<unsigned char>(ch);
    out += code == 10 || code == 13 ? ch : plain_[code];
  }
  return out;
}

std::string TerminalCharset::Utf8ToTerminal(std::string_view utf8) const {
  return utf8_ ? std::string(utf8) : ToTerminal(Utf8ToCp437(utf8));
}

std::string TerminalCharset::FromTerminal(std::string_view bytes) const {
  if (utf8_) return Utf8ToCp437(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    // Bytes below 0x80 bypass input_, which holds −1 for control bytes, so tabs and line ends
    // survive.
    const int code = b < 0x80 ? b : input_[b];
    out += static_cast<char>(code < 0 ? '?' : code);
  }
  return out;
}

}  // namespace zor::platform::terminal
