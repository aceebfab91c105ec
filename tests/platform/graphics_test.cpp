#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/graphics_font.h"
#include "platform/headless/headless_backend.h"

namespace zor::platform {
namespace {

// Every pixel of the given colour, as a count (to check what a call drew).
int CountColour(int colour) {
  int n = 0;
  for (std::uint8_t p : GraphicsPixels()) n += p == colour;
  return n;
}

class Graphics : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallBackend(&backend_);
    ASSERT_TRUE(EnterGraphics());
  }
  void TearDown() override {
    LeaveGraphics();
    InstallBackend(nullptr);
  }
  headless::HeadlessBackend backend_;
};

TEST(GraphicsMode, WithoutGraphicsOutputEnteringFails) {
  InstallBackend(nullptr);
  EXPECT_FALSE(EnterGraphics());
  EXPECT_FALSE(GraphicsActive());
}

TEST_F(Graphics, EnteringClearsAndSetsWhite) {
  SetFillColor(4);
  FillRect(0, 0, 639, 349);
  LeaveGraphics();
  ASSERT_TRUE(EnterGraphics());
  EXPECT_EQ(CountColour(0), kGraphicsWidth * kGraphicsHeight);
  EXPECT_EQ(DrawColor(), 15);
  EXPECT_EQ(FillColor(), 15);
  EXPECT_EQ(backend_.GraphicsModeEntries(), 2);
}

TEST_F(Graphics, LeavingKeepsTheLastFrameForTheHeadlessBackend) {
  SetFillColor(9);
  FillRect(10, 10, 19, 19);
  LeaveGraphics();
  EXPECT_FALSE(backend_.InGraphicsMode());
  EXPECT_EQ(backend_.LastFrame()[static_cast<std::size_t>(15 * kGraphicsWidth + 15)], 9);
  ASSERT_TRUE(EnterGraphics());
}

TEST_F(Graphics, FillRectCoversBothCornersInEitherOrder) {
  SetFillColor(12);
  FillRect(30, 20, 10, 5);  // corners swapped
  EXPECT_EQ(CountColour(12), 21 * 16);
  EXPECT_EQ(PixelAt(10, 5), 12);
  EXPECT_EQ(PixelAt(30, 20), 12);
  EXPECT_EQ(PixelAt(31, 20), 0);
  EXPECT_EQ(PixelAt(30, 21), 0);
}

TEST_F(Graphics, LinesDrawBothEndPoints) {
  struct Case {
    int x1, y1, x2, y2, pixels;
  };
  const Case cases[] = {
      {80, 294, 639, 294, 560},  // a grid line
      {5, 5, 5, 5, 1},
      {0, 0, 9, 9, 10},
      {9, 0, 0, 9, 10},
      {100, 50, 100, 40, 11},
      {0, 0, 10, 3, 11},  // shallow: one pixel per column
  };
  for (const Case& c : cases) {
    SetFillColor(0);
    FillRect(0, 0, 639, 349);
    SetDrawColor(9);
    Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(CountColour(9), c.pixels) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    EXPECT_EQ(PixelAt(c.x1, c.y1), 9);
    EXPECT_EQ(PixelAt(c.x2, c.y2), 9);
  }
}

TEST_F(Graphics, DrawingFarOutsideIsClippedToTheFramebuffer) {
  SetDrawColor(4);
  SetFillColor(12);
  Line(-5000, -5000, 5000, 5000);
  FillRect(600, -300000, 700000, 10);
  Bar3D(620, -100000, 635, 294, 6, true);
  Bar3D(100, 294, 115, 100000, 6, true);  // a negative percentage
  SetTextDirection(TextDirection::kUpwards);
  OutTextXY(630, -20, "Erreichte Punkte");
  SetTextDirection(TextDirection::kHorizontal);
  OutTextXY(-40, 345, "VERGLEICHSSTATISTIK");
  EXPECT_EQ(PixelAt(100, 100), 4);  // the diagonal inside
  EXPECT_EQ(PixelAt(639, 0), 12);
  EXPECT_EQ(PixelAt(610, 10), 12);
}

TEST_F(Graphics, Bar3DFillsTheFrontAndOutlinesItWithItsDepth) {
  SetFillColor(1);
  FillRect(0, 56, 639, 300);
  SetDrawColor(4);
  SetFillColor(12);
  // A 50 % bar of the chart: 115 pixels high from the base line.
  Bar3D(96, 294 - 115, 111, 294, 6, true);
  // Outline of the front.
  for (int y = 179; y <= 294; ++y) {
    EXPECT_EQ(PixelAt(96, y), 4) << y;
    EXPECT_EQ(PixelAt(111, y), 4) << y;
  }
  for (int x = 96; x <= 111; ++x) {
    EXPECT_EQ(PixelAt(x, 179), 4);
    EXPECT_EQ(PixelAt(x, 294), 4);
  }
  EXPECT_EQ(PixelAt(100, 200), 12);
  EXPECT_EQ(PixelAt(100, 295), 1);  // nothing below the base line
  // The back edges, 6 pixels right and up.
  EXPECT_EQ(PixelAt(117, 288), 4);
  EXPECT_EQ(PixelAt(117, 173), 4);
  EXPECT_EQ(PixelAt(102, 173), 4);
  EXPECT_EQ(PixelAt(114, 200), 12);  // side face
  EXPECT_EQ(PixelAt(105, 176), 12);  // top face
  EXPECT_EQ(PixelAt(118, 200), 1);
  EXPECT_EQ(PixelAt(100, 172), 1);
}

TEST_F(Graphics, ZeroHeightBarIsFlat) {
  SetDrawColor(4);
  SetFillColor(12);
  Bar3D(96, 294, 111, 294, 6, true);
  for (int x = 96; x <= 111; ++x) EXPECT_EQ(PixelAt(x, 294), 4);
  EXPECT_EQ(PixelAt(100, 295), 0);
  EXPECT_EQ(PixelAt(100, 287), 0);  // no more than the depth above
}

// The font: facts any CP437 font shows, whatever its drawing.
TEST(GraphicsFont, HasTheBlockGlyphsAndUmlauts) {
  const Glyph8x8 full = kGraphicsFont[219];   // █
  const Glyph8x8 lower = kGraphicsFont[220];  // ▄
  const Glyph8x8 left = kGraphicsFont[221];   // ▌
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(full[r], 0xFF);
    EXPECT_EQ(lower[r], r < 4 ? 0x00 : 0xFF);
    EXPECT_EQ(left[r], 0xF0);
    EXPECT_EQ(kGraphicsFont[' '][r], 0x00);
  }
  // Ä, Ö, Ü, ä, ö, ü, ß each drawn, and not as their plain letters.
  const std::pair<int, int> umlauts[] = {{142, 'A'}, {153, 'O'}, {154, 'U'}, {132, 'a'}, {148, 'o'}, {129, 'u'}, {225, 'B'}};
  for (auto [code, plain] : umlauts) {
    EXPECT_NE(kGraphicsFont[code], kGraphicsFont[plain]) << code;
    EXPECT_NE(kGraphicsFont[code], Glyph8x8{}) << code;
  }
  EXPECT_NE(kGraphicsFont['A'], kGraphicsFont['B']);
}

TEST_F(Graphics, HorizontalTextIsLeftTopAlignedInTheDrawColour) {
  SetDrawColor(0);
  SetFillColor(7);
  FillRect(0, 0, 639, 349);
  OutTextXY(81, 3, "\xDB\xDC");  // █▄
  for (int y = 3; y <= 10; ++y)
    for (int x = 81; x <= 96; ++x) {
      const bool set = x <= 88 || y >= 7;
      EXPECT_EQ(PixelAt(x, y), set ? 0 : 7) << x << "," << y;
    }
  EXPECT_EQ(PixelAt(80, 5), 7);
  EXPECT_EQ(PixelAt(85, 2), 7);
  EXPECT_EQ(PixelAt(85, 11), 7);
}

TEST_F(Graphics, UpwardsTextStartsAtTheBottomAndTurnsLeft) {
  SetDrawColor(15);
  SetTextDirection(TextDirection::kUpwards);
  // ▄ then ▌: the first character at the bottom (y 68..75), turned so its
  // lower half lies on the right; the second above it with its left half
  // at the bottom.
  OutTextXY(20, 60, "\xDC\xDD");
  for (int y = 60; y <= 75; ++y)
    for (int x = 20; x <= 27; ++x) {
      const bool set = y >= 68 ? x >= 24 : y >= 64;
      EXPECT_EQ(PixelAt(x, y), set ? 15 : 0) << x << "," << y;
    }
  EXPECT_EQ(CountColour(15), 64);
}

TEST_F(Graphics, TextViewChangesCountAsChanges) {
  TextView view{};
  view[0] = ViewCell{U'\u2584', 12, 1};
  const auto before = GraphicsGeneration();
  SetGraphicsTextView(view);
  EXPECT_GT(GraphicsGeneration(), before);
  EXPECT_EQ(GraphicsTextView()[0].ch, U'\u2584');
  const auto after = GraphicsGeneration();
  SetGraphicsTextView(view);
  EXPECT_EQ(GraphicsGeneration(), after);
}

}  // namespace
}  // namespace zor::platform
