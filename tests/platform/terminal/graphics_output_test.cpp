// The graphics screen's outputs decoded back: kitty and sixel give the
// framebuffer's pixels in the EGA colours, the text view gives its cells;
// the terminal's answers are taken out of the input.
#include <gtest/gtest.h>
#include <vterm.h>

#include <string>

#include "platform/terminal/colour_map.h"
#include "platform/terminal/graphics_output.h"
#include "platform/terminal/graphics_replies.h"
#include "platform/terminal/kitty_image.h"
#include "platform/terminal/png_image.h"
#include "platform/terminal/sixel_image.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/text_view_renderer.h"
#include "tests/platform/terminal/image_decoders.h"

namespace zor::platform::terminal {
namespace {

using testing::DecodeKitty;
using testing::DecodeSixel;
using testing::Near;

// A picture with every colour: 16 vertical bands, a one-pixel grid and a
// diagonal, so that scaling and colours both show.
Framebuffer Picture() {
  // The column gives the band: x = 85 lies in band 2. On rows 0, 50 up to 300, and where x equals
  // y, the index is mirrored, so 2 becomes 13. No index mirrors to itself, so those pixels stand
  // out in every band, and a shift by one pixel shows.
  Framebuffer fb{};
  for (int y = 0; y < kGraphicsHeight; ++y)
    for (int x = 0; x < kGraphicsWidth; ++x) {
      int c = x / 40;
      if (y % 50 == 0 || x == y) c = 15 - c;
      fb[static_cast<std::size_t>(y * kGraphicsWidth + x)] = static_cast<std::uint8_t>(c);
    }
  return fb;
}

// The expected colour of a framebuffer pixel, which both image tests compare with the decoded
// output. The coordinates are not checked: x = 640 would read the first pixel of the next row.
const Rgb& Ega(const Framebuffer& fb, int x, int y) { return kEgaPalette[fb[static_cast<std::size_t>(y * kGraphicsWidth + x)]]; }

TEST(KittyImage, DecodesToTheFramebufferInChunksWithAnswersSuppressed) {
  const Framebuffer fb = Picture();
  std::string out;
  ASSERT_TRUE(AppendKittyImage(fb, 80, 25, out));
  const auto img = DecodeKitty(out);
  ASSERT_TRUE(img.ok);
  EXPECT_EQ(img.width, 640);
  EXPECT_EQ(img.height, 350);
  EXPECT_EQ(img.keys.at("f"), "100");  // PNG
  EXPECT_EQ(img.keys.count("o"), 0u);
  EXPECT_EQ(img.keys.at("c"), "80");
  EXPECT_EQ(img.keys.at("r"), "25");
  EXPECT_EQ(img.keys.at("q"), "2");  // no answer can reach the keys
  EXPECT_EQ(img.keys.at("i"), std::to_string(kKittyImageId));
  EXPECT_LE(img.largestChunk, 4096u);
  EXPECT_EQ(out.substr(0, 3), "\x1b[H");
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) {
      const Rgb& e = Ega(fb, x, y);
      ASSERT_TRUE(Near(img.At(x, y), e.r, e.g, e.b, 0)) << x << "," << y;
    }
  std::string del;
  AppendKittyDelete(del);
  EXPECT_EQ(del, "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(kKittyImageId) + "\x1b\\\x1b_Ga=d,d=I,q=2,i=" +
                     std::to_string(kKittyPatchId) + "\x1b\\");  // and the patch
}

// Four bits a pixel and the 16 EGA colours as its palette.
TEST(PngImage, SixteenColoursInFourBitsAndEveryPixelBack) {
  ASSERT_TRUE(PngLibraryLoads());
  const Framebuffer fb = Picture();
  std::string png;
  ASSERT_TRUE(EncodePalettePng(fb.data(), kGraphicsWidth, kGraphicsHeight, kGraphicsWidth, png));
  const testing::DecodedPng back = testing::DecodePng(png);
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.bitDepth, 4);
  EXPECT_EQ(back.colourType, 3);
  EXPECT_EQ(back.paletteSize, 16u);
  for (int y = 0; y < kGraphicsHeight; ++y)
    for (int x = 0; x < kGraphicsWidth; ++x) {
      const Rgb& e = Ega(fb, x, y);
      const testing::Rgb8& got = back.pixels[static_cast<std::size_t>(y * kGraphicsWidth + x)];
      ASSERT_TRUE(got.r == e.r && got.g == e.g && got.b == e.b) << x << "," << y;
    }
  // An area of odd width out of the middle, rows a framebuffer apart.
  ASSERT_TRUE(EncodePalettePng(fb.data() + 10 * kGraphicsWidth + 33, 7, 3, kGraphicsWidth, png));
  const testing::DecodedPng part = testing::DecodePng(png);
  ASSERT_TRUE(part.ok);
  ASSERT_EQ(part.width, 7);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(part.pixels[static_cast<std::size_t>(y * 7 + x)].b, Ega(fb, 33 + x, 10 + y).b);
  EXPECT_FALSE(EncodePalettePng(fb.data(), 0, 3, kGraphicsWidth, png));
  EXPECT_TRUE(png.empty());
}

// After the whole image a small change goes as a patch over the cells it
// touches (8 × 14 framebuffer pixels each), above the image; back to the
// whole image the patch is only deleted; a large change sends the whole
// image again.
TEST(KittyScreen, PatchOfTheChangedCellsThenNoneThenTheWholeImage) {
  Framebuffer fb = Picture();
  KittyScreen screen;
  std::string out;
  screen.Append(fb, 80, 25, out);
  const auto whole = DecodeKitty(out);
  ASSERT_TRUE(whole.ok);
  EXPECT_EQ(whole.keys.at("i"), std::to_string(kKittyImageId));
  const std::string wholeBytes = out;

  // A pressed button: pixels (473..611, 2..27) change, which lie in the cells
  // of columns 59..76 and rows 0..1 (0-based).
  Framebuffer pressed = fb;
  for (int y = 2; y <= 27; ++y)
    for (int x = 473; x <= 611; ++x) pressed[static_cast<std::size_t>(y * kGraphicsWidth + x)] = 8;
  out.clear();
  screen.Append(pressed, 80, 25, out);
  EXPECT_EQ(out.find("i=" + std::to_string(kKittyImageId)), std::string::npos) << "the whole image stays";
  const auto patch = DecodeKitty(out, std::to_string(kKittyPatchId));
  ASSERT_TRUE(patch.ok);
  EXPECT_EQ(out.substr(0, patch.at), "\x1b[1;60H");
  EXPECT_EQ(patch.keys.at("c"), "18");
  EXPECT_EQ(patch.keys.at("r"), "2");
  EXPECT_EQ(patch.keys.at("z"), "1");
  EXPECT_EQ(patch.keys.at("C"), "1");
  EXPECT_EQ(patch.keys.at("q"), "2");
  ASSERT_EQ(patch.width, 18 * 8);
  ASSERT_EQ(patch.height, 2 * 14);
  for (int y = 0; y < patch.height; ++y)
    for (int x = 0; x < patch.width; ++x) {
      const Rgb& e = Ega(pressed, 59 * 8 + x, y);
      ASSERT_TRUE(Near(patch.At(x, y), e.r, e.g, e.b, 0)) << x << "," << y;
    }
  EXPECT_LT(out.size() * 4, wholeBytes.size());

  // Raised again: the patch is taken away, nothing else is sent.
  out.clear();
  screen.Append(fb, 80, 25, out);
  EXPECT_EQ(out, "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(kKittyPatchId) + "\x1b\\");
  out.clear();
  screen.Append(fb, 80, 25, out);
  EXPECT_EQ(out, "") << "no change, no bytes";

  // Half the picture changes: the whole image again, the patch gone first.
  screen.Append(pressed, 80, 25, out);
  Framebuffer other = fb;
  std::fill(other.begin(), other.begin() + other.size() / 2, std::uint8_t{1});
  out.clear();
  screen.Append(other, 80, 25, out);
  EXPECT_EQ(out.find("\x1b_Ga=d,d=I,q=2,i=" + std::to_string(kKittyPatchId)), 0u);
  const auto again = DecodeKitty(out);
  ASSERT_TRUE(again.ok);
  EXPECT_EQ(again.keys.at("i"), std::to_string(kKittyImageId));
  EXPECT_TRUE(Near(again.At(0, 0), 0x00, 0x00, 0xAA, 0));

  // Forgotten (the terminal shows nothing of ours): whole again.
  screen.Forget();
  out.clear();
  screen.Append(other, 80, 25, out);
  EXPECT_EQ(DecodeKitty(out).keys.at("i"), std::to_string(kKittyImageId));
}

// libsixel and zlib are opened with the first image, terminfo when a session
// starts; without them charts would be text and every terminal unknown, so
// the tests insist on them.
TEST(SixelImage, LibsixelAndEveryFunctionTheEncoderUsesLoad) { EXPECT_TRUE(SixelLibraryLoads()); }
TEST(KittyImage, ZlibAndEveryFunctionTheImageUsesLoad) { EXPECT_TRUE(ZlibLibraryLoads()); }
TEST(TerminalCaps, TerminfoAndEveryNameTheCapsAreReadWithLoad) { EXPECT_TRUE(TerminfoLibraryLoads()); }

// The size of one character cell in pixels, from which the test derives the image size.
struct SixelCase {
  int cellWidth, cellHeight;
};

// Googletest finds this by argument lookup and names a failing parameter as 8x14 instead of
// dumping its bytes.
void PrintTo(const SixelCase& c, std::ostream* os) { *os << c.cellWidth << "x" << c.cellHeight; }

class SixelImageSize : public ::testing::TestWithParam<SixelCase> {};

TEST_P(SixelImageSize, NearestNeighbourToTheCellAreaInDisplayMode) {
  const Framebuffer fb = Picture();
  // The text area in pixels: 640x350 for 8x14 cells, 800x500 for 10x20 and 720x425 for 9x17.
  const int w = 80 * GetParam().cellWidth, h = 25 * GetParam().cellHeight;
  std::string out;
  ASSERT_TRUE(AppendSixelImage(fb, w, h, out));
  // Mode 80 has to be set before the image and reset as the very last thing, so that later output
  // does not run in it.
  EXPECT_EQ(out.substr(0, 6), "\x1b[?80h");
  EXPECT_EQ(out.substr(out.size() - 6), "\x1b[?80l");
  const auto img = DecodeSixel(out);
  ASSERT_TRUE(img.ok);
  // The sizes must match before the loop, because At computes its index from the decoded width
  // without a check.
  ASSERT_EQ(img.width, w);
  ASSERT_EQ(img.height, h);
  // Sixel colours are given in percent: 0xAA comes back within a step.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Integer division picks the source pixel and stays inside the picture: at 800x500 the last
      // pixel (799, 499) comes from (639, 349).
      const Rgb& e = Ega(fb, x * 640 / w, y * 350 / h);
      ASSERT_TRUE(Near(img.At(x, y), e.r, e.g, e.b)) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, SixelImageSize, ::testing::Values(SixelCase{8, 14}, SixelCase{10, 20}, SixelCase{9, 17}),
                         [](const auto& info) {
                           return std::to_string(info.param.cellWidth) + "x" + std::to_string(info.param.cellHeight);
                         });

// --- choosing the output ---------------------------------------------------

TEST(GraphicsOutputChoice, PixelsOnlyWhereTheTextsCanBeRead) {
  struct Case {
    bool kitty, sixel;
    CellSize cell;
    int rows;
    GraphicsOutput expected;
  };
  // Kitty wins when both are offered. The image must not shrink below 640x350: 7 pixel cells give
  // only 560 columns, and 13 pixel cells give 325 rows over 25 text rows, even on a terminal with
  // 40.
  const Case cases[] = {
      {true, true, {8, 14}, 25, GraphicsOutput::kKitty},
      {false, true, {8, 14}, 30, GraphicsOutput::kSixel},
      // 25 rows: a sixel image covers 24 rows and 6 pixels, too little here
      {false, true, {8, 14}, 25, GraphicsOutput::kText},
      {false, true, {8, 16}, 25, GraphicsOutput::kSixel},
      {false, true, {10, 20}, 25, GraphicsOutput::kSixel},
      {false, true, {6, 13}, 40, GraphicsOutput::kText},  // xterm's default font
      {false, true, {8, 13}, 40, GraphicsOutput::kText},
      {true, false, {7, 16}, 25, GraphicsOutput::kText},
      {false, false, {10, 20}, 25, GraphicsOutput::kText},
  };
  for (const Case& c : cases) {
    GraphicsReplies r;
    r.kitty = c.kitty;
    r.sixel = c.sixel;
    EXPECT_EQ(ChooseGraphicsOutput(r, c.cell, c.rows), c.expected) << c.cell.width << "x" << c.cell.height << " " << c.rows;
  }
  // On a 25 row terminal the last row yields only 6 pixels: 24 * 16 + 6 = 390. One more row gives
  // the full 25 * 16 = 400. Kitty has no such limit.
  EXPECT_EQ(SixelHeight({8, 16}, 25), 390);
  EXPECT_EQ(SixelHeight({8, 16}, 26), 400);
  EXPECT_EQ(ImageHeight(GraphicsOutput::kKitty, {8, 16}, 25), 400);
  GraphicsReplies none;
  // The cell size comes from the terminal's own answer if there is one, else from the window's
  // pixels divided by its cells (600 / 25 = 24), else from the default. With an answer of 9, the
  // 960 / 80 = 12 of the window is ignored.
  EXPECT_EQ(ResolveCellSize(none, 0, 0, 80, 25).width, kDefaultCellSize.width);
  EXPECT_EQ(ResolveCellSize(none, 960, 600, 80, 25).height, 24);
  none.cellWidth = 9;
  none.cellHeight = 18;
  EXPECT_EQ(ResolveCellSize(none, 960, 600, 80, 25).width, 9);
  EXPECT_FALSE(TerminalHasEighthBlocks("linux"));
  EXPECT_TRUE(TerminalHasEighthBlocks("xterm-256color"));
}

// --- the terminal's answers ------------------------------------------------

struct ReplyCase {
  // Also the suffix of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  std::string input;
  std::string passed;  // what reaches the keys
  bool kitty, sixel, da1, pixelMouse;
  int cellWidth, cellHeight;
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class Replies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(Replies, AreTakenOutWholeEvenByteByByte) {
  const ReplyCase& c = GetParam();
  // A read from a terminal can end anywhere inside a sequence, so both ways of feeding must give
  // the same keys and answers.
  for (const bool byteByByte : {false, true}) {
    // A new scanner for each pass, so that answers found in the first cannot satisfy the second.
    ReplyScanner scanner;
    std::string passed;
    if (byteByByte)
      for (char ch : c.input) scanner.Feed(std::string_view(&ch, 1), passed);
    else
      scanner.Feed(c.input, passed);
    // Hands on what is still held back as a possible start of an answer, such as the lone Esc;
    // without it those bytes would be missing from passed.
    scanner.Flush(passed);
    const GraphicsReplies& r = scanner.Replies();
    EXPECT_EQ(passed, c.passed) << byteByByte;
    EXPECT_EQ(r.kitty, c.kitty) << byteByByte;
    EXPECT_EQ(r.sixel, c.sixel) << byteByByte;
    EXPECT_EQ(r.deviceAttributes, c.da1) << byteByByte;
    EXPECT_EQ(r.pixelMouse, c.pixelMouse) << byteByByte;
    EXPECT_EQ(r.cellWidth, c.cellWidth) << byteByByte;
    EXPECT_EQ(r.cellHeight, c.cellHeight) << byteByByte;
  }
}

// The size report gives height before width, so 6;20;10 is a cell 10 wide and 20 high. Sixel is
// the attribute 4 as a whole number, not a digit within 52 or 64. Mode state 2 means known but
// off, which counts as supported; 0 means unknown. Errors and absurd sizes are removed without
// setting anything, while foreign reports and an APC without an end reach the keys unchanged.
INSTANTIATE_TEST_SUITE_P(
    Terminals, Replies,
    ::testing::Values(
        ReplyCase{"Kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?1016;2$y\x1b[?62;52;c", "", true, false, true, true, 10, 20},
        ReplyCase{"XtermVt340", "\x1b[?63;1;2;4;6;9;15;16;22;28c", "", false, true, true, false, 0, 0},
        ReplyCase{"Tmux", "\x1b[?1;2c", "", false, false, true, false, 0, 0},
        ReplyCase{"KittyError", "\x1b_Gi=31;ENOTSUPPORTED:x\x1b\\\x1b[?62c", "", false, false, true, false, 0, 0},
        ReplyCase{"ModeUnknown", "\x1b[?1016;0$y\x1b[?62c", "", false, false, true, false, 0, 0},
        ReplyCase{"KeysAroundAnswers", "ab\x1b[A\x1b[?62;4c\x1b[<0;3;4Mz", "ab\x1b[A\x1b[<0;3;4Mz", false, true, true,
                  false, 0, 0},
        ReplyCase{"LoneEscIsHeldThenHandedOn", "x\x1b", "x\x1b", false, false, false, false, 0, 0},
        ReplyCase{"OtherWindowReportsAreKeys", "\x1b[8;25;80t", "\x1b[8;25;80t", false, false, false, false, 0, 0},
        ReplyCase{"GarbageCellSize", "\x1b[6;0;5t\x1b[6;99999;8t", "", false, false, false, false, 0, 0},
        ReplyCase{"ApcNeverEnding", "\x1b_G" + std::string(5000, 'A'), "\x1b_G" + std::string(5000, 'A'), false, false,
                  false, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the text view ---------------------------------------------------------

TEST(TextViewRenderer, AVirtualTerminalShowsTheCellsAndColours) {
  TextView view{};
  const std::u32string text = U"Größe ▁▂▃▄▅▆▇█ ▔ ▌";
  // Row 2 counted from 0, with the foreground running through the 16 colours.
  for (std::size_t i = 0; i < text.size(); ++i) view[80 * 2 + i] = ViewCell{text[i], static_cast<std::uint8_t>(i % 16), 1};
  // The bottom right cell: if writing it scrolled the screen, every row would be off by one and
  // the comparison below would fail.
  view[80 * 25 - 1] = ViewCell{U'Z', 0, 7};
  std::string out;
  RenderTextView(view, ColourMode::kTrueColor, true, nullptr, out);
  VTerm* vt = vterm_new(25, 80);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
  vterm_input_write(vt, out.data(), out.size());
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 80; ++col) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, VTermPos{row, col}, &cell);
      const ViewCell& v = view[static_cast<std::size_t>(row * 80 + col)];
      // libvterm leaves 0 in a cell that was never written or was erased, which looks the same as
      // a space.
      ASSERT_EQ(cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]), v.ch) << col << "," << row;
      // The colour is a union, so its rgb part may be read only if this holds.
      ASSERT_TRUE(VTERM_COLOR_IS_RGB(&cell.fg));
      EXPECT_EQ(cell.fg.rgb.red, kEgaPalette[v.fg].r) << col << "," << row;
      EXPECT_EQ(cell.bg.rgb.blue, kEgaPalette[v.bg].b) << col << "," << row;
    }
  vterm_free(vt);
}

TEST(TextViewRenderer, TheLinuxConsoleGetsCp437Blocks) {
  struct Case {
    char32_t in, out;
  };
  // CP437 has just the half and the full block of this series, so the eighths are rounded: two to
  // five become the half block, six and more the full one. A character without a counterpart
  // becomes a question mark.
  const Case cases[] = {{U'▁', U'_'}, {U'▂', U'▄'}, {U'▅', U'▄'}, {U'▆', U'█'}, {U'▇', U'█'},
                        {U'█', U'█'}, {U'▔', U'─'}, {U'▀', U'▀'}, {U'ä', U'ä'}, {U'\u2603', U'?'}};
  for (const Case& c : cases) EXPECT_EQ(ConsoleGlyph(c.in), c.out) << static_cast<unsigned>(c.in);
  TextView view{};
  view[0] = ViewCell{U'▃', 12, 1};
  std::string out;
  // The false says that the terminal lacks the eighth blocks, so the renderer has to replace them
  // as ConsoleGlyph does.
  RenderTextView(view, ColourMode::kAnsi16, false, nullptr, out);
  EXPECT_NE(out.find("\xE2\x96\x84"), std::string::npos);  // ▄
  EXPECT_EQ(out.find("\xE2\x96\x83"), std::string::npos);
  // No bright background there: dark grey (8) and white (15) become 0 and 7.
  view[0] = ViewCell{U'x', 15, 8};
  view[1] = ViewCell{U'y', 0, 15};
  // Emptied so that the searches below see only the new frame.
  out.clear();
  RenderTextView(view, ColourMode::kAnsi16, false, nullptr, out);
  // Foreground 15 keeps its bright code 97, while background 8 loses its bright bit and becomes
  // 40. In the next cell 15 becomes 7, hence 47.
  EXPECT_NE(out.find("\x1b[0;97;40mx"), std::string::npos) << out.substr(0, 40);
  EXPECT_NE(out.find("\x1b[0;30;47my"), std::string::npos) << out.substr(0, 40);

  // A Latin-1 terminal gets ä as its one byte, never UTF-8.
  const TerminalCharset latin1("ISO-8859-1", AcsCaps{});
  view[1] = ViewCell{U'ä', 15, 1};
  out.clear();
  RenderTextView(view, ColourMode::kAnsi16, false, &latin1, out);
  EXPECT_NE(out.find('\xE4'), std::string::npos);
  EXPECT_EQ(out.find("\xC3\xA4"), std::string::npos);
}

}  // namespace
}  // namespace zor::platform::terminal
