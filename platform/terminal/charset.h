// The character set the terminal speaks, taken from the locale as ncurses
// programs take it: UTF-8 (also in the C locale, where it is the sensible
// choice), or a single-byte set such as ISO-8859-1 or -15. In a single-byte
// set every CP437 character goes out as its own byte where the set has it;
// frames, shades and blocks the set lacks are drawn with the terminal's
// alternate character set (terminfo acsc/smacs/rmacs), and what neither has
// gets the nearest character from one table. Input bytes are read in the same
// set.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zor::platform::terminal {

// What the terminal's entry says about its alternate character set.
struct AcsCaps {
  std::string acsc;   // pairs: VT100 line-drawing letter, the terminal's byte for it
  std::string enter;  // smacs
  std::string leave;  // rmacs
};

class TerminalCharset {
 public:
  struct Glyph {
    std::array<char, 4> bytes{};
    std::uint8_t length = 0;
    bool acs = false;  // to be sent inside enter()/leave()
  };

  // UTF-8.
  TerminalCharset();
  // A named set ("ISO-8859-1", "UTF-8", …) as iconv knows it; a set that is
  // not single-byte, or unknown to iconv, counts as UTF-8.
  TerminalCharset(std::string_view codeset, const AcsCaps& acs);
  // From the locale's LC_CTYPE, without changing the program's own locale.
  static TerminalCharset FromLocale(const AcsCaps& acs);

  bool Utf8() const { return utf8_; }
  const Glyph& GlyphOf(std::uint8_t cp437) const { return glyphs_[cp437]; }
  const std::string& EnterAcs() const { return acs_.enter; }
  const std::string& LeaveAcs() const { return acs_.leave; }

  // Plain text (CP437) in the terminal's set, without the alternate set:
  // messages written after the screen is left. Line ends stay.
  std::string ToTerminal(std::string_view cp437) const;
  // UTF-8 text of our own (a notice) in the terminal's set.
  std::string Utf8ToTerminal(std::string_view utf8) const;
  // A single byte of the set as CP437, −1 when the PC has no such character
  // or the byte is no character (control range). Only for single-byte sets.
  int Cp437OfByte(std::uint8_t b) const { return input_[b]; }
  // Text typed or given on the command line, in the terminal's set, as CP437.
  std::string FromTerminal(std::string_view bytes) const;

 private:
  bool utf8_ = true;
  AcsCaps acs_;
  std::array<Glyph, 256> glyphs_{};
  std::array<std::int16_t, 256> input_{};
  std::array<char, 256> plain_{};  // the byte ToTerminal uses for each code
};

// The nearest character for a CP437 frame, shade, block or arrow: a single
// line for a double one, the medium shade for every shade, and so on; the
// character itself when it has no simpler form.
char32_t SimplerForm(char32_t cp);
// A printable ASCII stand-in for what no set and no alternate set can show.
char AsciiForm(char32_t cp);

}  // namespace zor::platform::terminal
