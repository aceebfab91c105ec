// The renderer's output fed into libvterm, a real terminal emulator: after
// every flush each cell there must show our cell's character and colours.
#include <gtest/gtest.h>
#include <vterm.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "platform/cp437.h"
#include "platform/terminal/renderer.h"

namespace zor::platform::terminal {
namespace {

// The sixteen DOS colours as the terminal must show them, written out here
// rather than taken from the mapping under test: the ANSI colour number of
// each (DOS counts blue first, ANSI red first) and the EGA palette.
//                          black blue green cyan red magenta brown grey
constexpr std::array<int, 16> kDosAnsi = {0, 4, 2, 6, 1, 5, 3, 7,
                                          8, 12, 10, 14, 9, 13, 11, 15};  // the bright ones
constexpr std::array<Rgb, 16> kDosRgb = {{
    {0, 0, 0}, {0, 0, 170}, {0, 170, 0}, {0, 170, 170}, {170, 0, 0}, {170, 0, 170}, {170, 85, 0}, {170, 170, 170},
    {85, 85, 85}, {85, 85, 255}, {85, 255, 85}, {85, 255, 255}, {255, 85, 85}, {255, 85, 255}, {255, 255, 85},
    {255, 255, 255},
}};

TEST(ColourMap, SgrOfEveryDosColourIsItsAnsiColour) {
  const char* kForeground[16] = {"30", "34", "32", "36", "31", "35", "33", "37",
                                 "90", "94", "92", "96", "91", "95", "93", "97"};
  const char* kBackground[8] = {"40", "44", "42", "46", "41", "45", "43", "47"};
  for (int c = 0; c < 16; ++c) {
    std::string fg, bg, rgb;
    AppendForegroundParams(fg, c, ColourMode::kAnsi16);
    EXPECT_EQ(fg, kForeground[c]) << "DOS colour " << c;
    if (c < 8) {
      AppendBackgroundParams(bg, c, ColourMode::kAnsi16);
      EXPECT_EQ(bg, kBackground[c]) << "DOS colour " << c;
    }
    AppendForegroundParams(rgb, c, ColourMode::kTrueColor);
    const Rgb& e = kDosRgb[static_cast<std::size_t>(c)];
    EXPECT_EQ(rgb, "38;2;" + std::to_string(e.r) + ";" + std::to_string(e.g) + ";" + std::to_string(e.b)) << c;
  }
}


class Emulator {
 public:
  explicit Emulator(int rows = kRows, int cols = kColumns) : vt_(vterm_new(rows, cols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = [](VTermProp prop, VTermValue* val, void* user) {
      auto* self = static_cast<Emulator*>(user);
      if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = val->boolean != 0;
      if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape_ = val->number;
      if (prop == VTERM_PROP_CURSORBLINK) self->cursorBlink_ = val->boolean != 0;
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }

  void Write(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  VTermScreenCell CellAt(int col, int row) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    return cell;
  }
  VTermPos Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }
  bool CursorVisible() const { return cursorVisible_; }
  int CursorShape() const { return cursorShape_; }
  bool CursorBlink() const { return cursorBlink_; }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  bool cursorVisible_ = true;
  int cursorShape_ = 0;
  bool cursorBlink_ = false;
};

// Where the emulator differs from the cell buffer, as text; empty if nowhere.
std::string Differences(const Emulator& emu, const CellBuffer& cells, ColourMode mode) {
  std::string out;
  int reported = 0;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      const Cell& want = cells[static_cast<std::size_t>(row * kColumns + col)];
      const VTermScreenCell got = emu.CellAt(col, row);
      const char32_t ch = kCp437Unicode[want.ch];
      bool colours = true;
      const int fg = want.attr & 15;
      const int bg = (want.attr >> 4) & 7;
      bool attrs = !got.attrs.bold && !got.attrs.reverse;
      if (mode == ColourMode::kMono) {
        colours = VTERM_COLOR_IS_DEFAULT_FG(&got.fg) && VTERM_COLOR_IS_DEFAULT_BG(&got.bg);
        // Dark grey (8, a shadow) is never bold: it must not outshine what it shades.
        attrs = (got.attrs.bold != 0) == (fg > 8) && (got.attrs.reverse != 0) == (bg != 0);
      } else if (mode == ColourMode::kTrueColor) {
        const Rgb f = kDosRgb[static_cast<std::size_t>(fg)];
        const Rgb b = kDosRgb[static_cast<std::size_t>(bg)];
        colours = VTERM_COLOR_IS_RGB(&got.fg) && VTERM_COLOR_IS_RGB(&got.bg) && got.fg.rgb.red == f.r &&
                  got.fg.rgb.green == f.g && got.fg.rgb.blue == f.b && got.bg.rgb.red == b.r &&
                  got.bg.rgb.green == b.g && got.bg.rgb.blue == b.b;
      } else {
        colours = VTERM_COLOR_IS_INDEXED(&got.fg) && VTERM_COLOR_IS_INDEXED(&got.bg) &&
                  got.fg.indexed.idx == kDosAnsi[static_cast<std::size_t>(fg)] &&
                  got.bg.indexed.idx == kDosAnsi[static_cast<std::size_t>(bg)];
      }
      const bool blink = got.attrs.blink != 0;
      // Erased cells hold no character; they show as blanks.
      const bool sameChar = got.chars[0] == ch || (got.chars[0] == 0 && ch == U' ');
      if (sameChar && got.width == 1 && colours && attrs && blink == ((want.attr & 0x80) != 0)) continue;
      if (++reported <= 5)
        out += "cell " + std::to_string(col + 1) + "," + std::to_string(row + 1) + ": want U+" +
               std::to_string(static_cast<unsigned>(ch)) + " attr " + std::to_string(want.attr) + ", got U+" +
               std::to_string(got.chars[0]) + (colours ? "" : " (colours differ)") + (attrs ? "" : " (bold/reverse differ)") + (blink ? " blink" : "") + "\n";
    }
  }
  if (reported > 5) out += std::to_string(reported) + " cells differ\n";
  return out;
}

// Colour mode, whether the terminal erases in the background colour, and
// whether it repeats characters (REP).
using Params = std::tuple<ColourMode, bool, bool>;

class RendererVterm : public ::testing::TestWithParam<Params> {
 protected:
  RendererVterm() {
    renderer.EnableRepeat(std::get<2>(GetParam()));
    // Autowrap off, as the session sets it: libvterm's REP that ends one
    // column short of the edge would otherwise wrap the next character.
    if (std::get<2>(GetParam())) emu.Write("\x1b[?7l");
  }

  // Renders, feeds the emulator, and returns the bytes sent.
  std::size_t Flush(const CursorState& cursor = {}) {
    std::string out;
    renderer.Render(cells, cursor, out);
    emu.Write(out);
    return out.size();
  }
  void ExpectSame(const std::string& when) {
    const std::string diff = Differences(emu, cells, std::get<0>(GetParam()));
    EXPECT_TRUE(diff.empty()) << when << ":\n" << diff;
  }
  void Put(int col, int row, std::uint8_t ch, std::uint8_t attr) {
    cells[static_cast<std::size_t>((row - 1) * kColumns + col - 1)] = Cell{ch, attr};
  }
  void Fill(int x1, int y1, int x2, int y2, std::uint8_t ch, std::uint8_t attr) {
    for (int r = y1; r <= y2; ++r)
      for (int c = x1; c <= x2; ++c) Put(c, r, ch, attr);
  }

  Emulator emu;
  Renderer renderer{std::get<0>(GetParam()), std::get<1>(GetParam())};
  CellBuffer cells{};
};

TEST_P(RendererVterm, All256CharactersAndAll128Attributes) {
  for (int i = 0; i < kColumns * kRows; ++i)
    cells[static_cast<std::size_t>(i)] = Cell{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i % 128)};
  Flush();
  ExpectSame("first frame");
  // The same again with characters and attributes shifted against each other.
  for (int i = 0; i < kColumns * kRows; ++i)
    cells[static_cast<std::size_t>(i)] =
        Cell{static_cast<std::uint8_t>((i * 7) % 256), static_cast<std::uint8_t>((i / 3) % 128)};
  Flush();
  ExpectSame("second frame");
}

// Runs of every character (box drawing, umlauts, blanks, controls' glyphs)
// of every length up to nine, ending anywhere, also at the last column.
TEST_P(RendererVterm, RunsOfEveryCharacter) {
  for (int shift = 0; shift < 3; ++shift) {
    int i = 0;
    for (int ch = 0; i < kColumns * kRows; ch = (ch + 1) % 256) {
      const int length = (ch + shift) % 9 + 1;
      const auto attr = static_cast<std::uint8_t>((ch * 5 + shift) % 128);
      for (int k = 0; k < length && i < kColumns * kRows; ++k, ++i)
        cells[static_cast<std::size_t>(i)] = Cell{static_cast<std::uint8_t>(ch), attr};
    }
    Flush();
    ExpectSame("runs, shift " + std::to_string(shift));
  }
}

TEST_P(RendererVterm, BlinkIsShownAndCleared) {
  Fill(1, 1, 80, 25, 'x', 0x9E);  // blinking yellow on blue
  Fill(10, 10, 20, 10, 'y', 0x1E);
  Flush();
  ExpectSame("blink");
  Fill(1, 1, 80, 25, 'z', 0x1E);
  Flush();
  ExpectSame("blink off");
}

TEST_P(RendererVterm, SeriesOfPartialUpdates) {
  // Desktop, menu bar, status line.
  Fill(1, 1, 80, 25, 176, 0x71);
  Fill(1, 1, 80, 1, ' ', 0x70);
  Fill(1, 25, 80, 25, ' ', 0x70);
  Flush();
  ExpectSame("desktop");
  const CellBuffer desktop = cells;

  // A framed window with a shadow.
  Fill(20, 5, 60, 15, ' ', 0x30);
  Fill(21, 5, 59, 5, 205, 0x30);
  Fill(21, 15, 59, 15, 205, 0x30);
  Put(20, 5, 201, 0x30);
  Put(60, 5, 187, 0x30);
  Put(20, 15, 200, 0x30);
  Put(60, 15, 188, 0x30);
  for (int r = 6; r <= 14; ++r) {
    Put(20, r, 186, 0x30);
    Put(60, r, 186, 0x30);
    cells[static_cast<std::size_t>((r - 1) * kColumns + 60)].attr = 8;
    cells[static_cast<std::size_t>((r - 1) * kColumns + 61)].attr = 8;
  }
  Flush();
  ExpectSame("window open");

  // Menu highlight moving down a list, with sparse changes in a row.
  for (int step = 0; step < 8; ++step) {
    Fill(22, 6 + step, 58, 6 + step, 'a' + step, 0x20);
    if (step > 0) Fill(22, 5 + step, 58, 5 + step, 'a' + step - 1, 0x30);
    Put(24, 6 + step, 132, 0x24);
    Put(30, 6 + step, 148, 0x24);
    Flush();
    ExpectSame("highlight step " + std::to_string(step));
  }

  // The last cell of the screen, and single cells far apart.
  Put(80, 25, 219, 0x4F);
  Put(1, 25, 17, 0x4F);
  Put(80, 1, 16, 0x0A);
  Flush();
  ExpectSame("corners");

  // Window closed: the desktop comes back.
  cells = desktop;
  Flush();
  ExpectSame("window closed");

  // Pseudo-random scattered changes.
  std::uint32_t seed = 12345;
  auto rnd = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (int frame = 0; frame < 40; ++frame) {
    const int n = 1 + static_cast<int>(rnd() % 60);
    for (int k = 0; k < n; ++k)
      cells[rnd() % (kColumns * kRows)] = Cell{static_cast<std::uint8_t>(rnd() % 256), static_cast<std::uint8_t>(rnd() % 256)};
    Flush();
    ExpectSame("random frame " + std::to_string(frame));
  }
}

TEST_P(RendererVterm, TextOverBlanksWithUnchangedGaps) {
  Fill(1, 1, 80, 25, ' ', 0x1F);
  Flush();
  auto write = [&](int col, int row, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
      Put(col + static_cast<int>(i), row, static_cast<std::uint8_t>(text[i]), 0x1F);
  };
  write(1, 3, "Taste 0 72  ab  c     d          e");
  Flush();
  ExpectSame("text over blanks");
  write(1, 3, "Taste 0 59  xb  c     e          f");
  Flush();
  ExpectSame("text changed in places");
}

TEST_P(RendererVterm, UnchangedScreenSendsNothingAndOneCellLittle) {
  Fill(1, 1, 80, 25, 176, 0x71);
  Flush();
  EXPECT_EQ(Flush(), 0u);
  Put(40, 12, 'X', 0x71);
  EXPECT_LE(Flush(), 10u);  // a cursor move and one byte
  ExpectSame("one cell");
}

TEST_P(RendererVterm, CursorShownOnlyWhereTheProgramShowsIt) {
  Flush();
  EXPECT_FALSE(emu.CursorVisible());
  Flush(CursorState{true, 10, 5});
  EXPECT_TRUE(emu.CursorVisible());
  EXPECT_EQ(emu.Cursor().col, 9);
  EXPECT_EQ(emu.Cursor().row, 4);
  // Drawing elsewhere brings the cursor back to its place.
  Put(70, 20, 'Q', 0x1F);
  Flush(CursorState{true, 10, 5});
  ExpectSame("drawn with cursor");
  EXPECT_EQ(emu.Cursor().col, 9);
  EXPECT_EQ(emu.Cursor().row, 4);
  Flush(CursorState{false, 81, 25});
  EXPECT_FALSE(emu.CursorVisible());
}

// The desktop pattern is the most repeated run there is: a terminal that
// repeats gets it in fewer bytes.
TEST(RendererRepeat, DesktopInFewerBytesWhereTheTerminalRepeats) {
  CellBuffer cells;
  cells.fill(Cell{176, 0x71});
  std::size_t bytes[2] = {};
  for (int repeat = 0; repeat < 2; ++repeat) {
    Renderer renderer(ColourMode::kAnsi16, true);
    renderer.EnableRepeat(repeat == 1);
    std::string out;
    renderer.Render(cells, {}, out);
    bytes[repeat] = out.size();
  }
  EXPECT_LT(bytes[1], bytes[0]);
}

TEST(RendererCursorShape, UnderlineOrBlockWhereTheTerminalTakesIt) {
  Emulator emu;
  Renderer renderer;
  renderer.EnableCursorStyle(true);
  CellBuffer cells{};
  std::string out;
  renderer.Render(cells, CursorState{true, 5, 5, false}, out);
  emu.Write(out);
  EXPECT_EQ(emu.CursorShape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
  EXPECT_TRUE(emu.CursorBlink());
  out.clear();
  renderer.Render(cells, CursorState{true, 5, 5, true}, out);
  emu.Write(out);
  EXPECT_EQ(emu.CursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK);
  out.clear();
  renderer.Render(cells, CursorState{true, 5, 5, true}, out);
  EXPECT_EQ(out, "") << "shape sent again";
}

TEST(RendererCursorShape, NothingSentWhereTheTerminalDoesNotTakeIt) {
  Renderer renderer;
  CellBuffer cells{};
  std::string out;
  renderer.Render(cells, CursorState{true, 5, 5, true}, out);
  EXPECT_EQ(out.find(" q"), std::string::npos);
}

// In a terminal larger than 80×25 the margins keep the terminal's own
// colours, however the screen is erased.
TEST(RendererLargerTerminal, MarginsStayInDefaultColours) {
  Emulator emu(30, 100);
  Renderer renderer(ColourMode::kAnsi16, true);
  renderer.SetTerminalSize(100, 30);
  CellBuffer cells;
  cells.fill(Cell{' ', 0x70});
  for (int col = 0; col < 10; ++col) cells[static_cast<std::size_t>(5 * kColumns + col)] = Cell{'x', 0x1F};
  std::string out;
  renderer.Render(cells, {}, out);
  emu.Write(out);
  EXPECT_TRUE(Differences(emu, cells, ColourMode::kAnsi16).empty()) << Differences(emu, cells, ColourMode::kAnsi16);
  for (int row = 0; row < 30; ++row) {
    for (int col = 0; col < 100; ++col) {
      if (row < kRows && col < kColumns) continue;
      const VTermScreenCell c = emu.CellAt(col, row);
      EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&c.bg)) << "margin cell " << col + 1 << "," << row + 1;
      if (!VTERM_COLOR_IS_DEFAULT_BG(&c.bg)) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, RendererVterm,
                         ::testing::Values(Params{ColourMode::kAnsi16, false, false}, Params{ColourMode::kAnsi16, true, false},
                                           Params{ColourMode::kTrueColor, false, false}, Params{ColourMode::kTrueColor, true, false},
                                           Params{ColourMode::kMono, false, false}, Params{ColourMode::kAnsi16, false, true},
                                           Params{ColourMode::kAnsi16, true, true}, Params{ColourMode::kTrueColor, true, true},
                                           Params{ColourMode::kMono, false, true}),
                         [](const auto& info) {
                           const ColourMode m = std::get<0>(info.param);
                           return std::string(m == ColourMode::kAnsi16 ? "Ansi16" : m == ColourMode::kTrueColor ? "TrueColor" : "Mono") +
                                  (std::get<1>(info.param) ? "Bce" : "NoBce") + (std::get<2>(info.param) ? "Rep" : "");
                         });

}  // namespace
}  // namespace zor::platform::terminal
