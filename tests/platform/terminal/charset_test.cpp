// The terminal in a single-byte locale: CP437 text goes out in the locale's
// set, frames through the alternate character set of the terminfo entry, and
// typed bytes come back as CP437. The byte values of ISO-8859-1 are written
// out here, not taken from the code under test.
#include "platform/terminal/charset.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "platform/terminal/input_decoder.h"
#include "platform/terminal/renderer.h"

namespace zor::platform::terminal {
namespace {

using namespace zor::literals;

// xterm's entry: the VT100 letters map to themselves, smacs/rmacs switch G0.
const AcsCaps kXtermAcs{"``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0", "\x1b(B"};

std::string Bytes(const TerminalCharset& cs, std::uint8_t code) {
  const auto& g = cs.GlyphOf(code);
  return std::string(g.bytes.data(), g.length) + (g.acs ? " (acs)" : "");
}

TEST(Charset, Latin1TerminalGetsItsOwnBytesAndLineDrawing) {
  const TerminalCharset cs("ISO-8859-1", kXtermAcs);
  ASSERT_FALSE(cs.Utf8());
  struct Case {
    std::uint8_t cp437;
    std::string want;
  };
  const Case cases[] = {
      {129, "\xfc"}, {132, "\xe4"}, {148, "\xf6"}, {142, "\xc4"}, {153, "\xd6"}, {154, "\xdc"}, {225, "\xdf"},
      {248, "\xb0"}, {'A', "A"},
      {196, "q (acs)"}, {179, "x (acs)"}, {218, "l (acs)"}, {217, "j (acs)"},   // ─ │ ┌ ┘
      {205, "q (acs)"}, {186, "x (acs)"}, {201, "l (acs)"}, {188, "j (acs)"},   // ═ ║ ╔ ╝ as single lines
      {176, "a (acs)"}, {177, "a (acs)"}, {178, "a (acs)"}, {219, "#"},         // ░ ▒ ▓; █ not in xterm's acsc
      {30, "^"}, {31, "v"}, {17, "<"}, {16, ">"},                                 // ▲ ▼ ◄ ►: no arrows in xterm's acsc
      {1, "?"},                                                                  // ☺: nothing near
  };
  for (const Case& c : cases) EXPECT_EQ(Bytes(cs, c.cp437), c.want) << "CP437 " << int(c.cp437);
}

// A monochrome terminal draws a window's shadow (dark grey) half-bright
// where it can, and never bold.
TEST(RendererMonochrome, ShadowIsDimNotBold) {
  for (const bool dim : {true, false}) {
    Renderer r(ColourMode::kMono, false);
    r.EnableDim(dim);
    CellBuffer cells{};
    cells.fill(Cell{' ', 0x07});
    cells[0] = Cell{'s', 0x08};
    std::string out;
    r.Render(cells, CursorState{}, out);
    EXPECT_NE(out.find(dim ? "\x1b[0;2ms" : "\x1b[0ms"), std::string::npos) << dim;
    EXPECT_EQ(out.find(";1m"), std::string::npos) << dim;
  }
}

TEST(Charset, WithoutAnAlternateSetFramesAreAscii) {
  const TerminalCharset cs("ISO-8859-15", AcsCaps{});
  EXPECT_EQ(Bytes(cs, 196), "-");
  EXPECT_EQ(Bytes(cs, 201), "+");
  EXPECT_EQ(Bytes(cs, 219), "#");
  EXPECT_EQ(Bytes(cs, 129), "\xfc");
}

TEST(Charset, Utf8AndTheCLocaleStayUtf8) {
  for (const char* set : {"UTF-8", "ANSI_X3.4-1968", "", "NO-SUCH-SET"}) {
    const TerminalCharset cs(set, kXtermAcs);
    EXPECT_TRUE(cs.Utf8()) << set;
    EXPECT_EQ(Bytes(cs, 129), "\xc3\xbc") << set;
  }
}

TEST(Charset, TextBothWays) {
  const TerminalCharset cs("ISO-8859-1", kXtermAcs);
  EXPECT_EQ(cs.ToTerminal("Müller ─ Größe\r\n"_cp), "M\xfcller - Gr\xf6\xdf" "e\r\n");
  EXPECT_EQ(cs.FromTerminal("1\xe4\xfc"), "1äü"_cp);
  EXPECT_EQ(cs.Cp437OfByte(0xfc), 129);
  EXPECT_EQ(cs.Cp437OfByte(0x85), -1);  // a C1 control, no character
}

TEST(Charset, DecoderReadsTheLocalesBytes) {
  const TerminalCharset cs("ISO-8859-1", kXtermAcs);
  InputDecoder d;
  d.SetCharset(&cs);
  d.Feed("M\xfcller\x1b[A", 0);
  std::string typed;
  int arrows = 0;
  InputEvent e;
  while (d.Next(e, 1000)) {
    if (e.key.ch != 0) typed += static_cast<char>(e.key.ch);
    else if (e.key.scan == 72) ++arrows;
  }
  EXPECT_EQ(typed, "Müller"_cp);
  EXPECT_EQ(arrows, 1);
}

TEST(Charset, RendererSwitchesTheAlternateSetAndLeavesItOff) {
  const TerminalCharset cs("ISO-8859-1", kXtermAcs);
  Renderer r(ColourMode::kAnsi16, false);
  r.SetCharset(&cs);
  CellBuffer cells{};
  cells.fill(Cell{' ', 0x07});
  cells[0] = Cell{201, 0x07};  // ╔
  cells[1] = Cell{205, 0x07};  // ═
  cells[2] = Cell{129, 0x07};  // ü
  std::string out;
  r.Render(cells, CursorState{}, out);
  EXPECT_NE(out.find("\x1b(0lq\x1b(B\xfc"), std::string::npos);
  EXPECT_EQ(out.rfind("\x1b(B"), out.find("\x1b(B"));                  // switched back once
  EXPECT_EQ(out.find('\xc3'), std::string::npos) << "UTF-8 sent to a Latin-1 terminal";
}

}  // namespace
}  // namespace zor::platform::terminal
