#include "platform/graphics.h"

#include <algorithm>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/graphics_font.h"

namespace zor::platform {
namespace {

struct State {
  Framebuffer pixels{};
  TextView view{};
  bool active = false;
  std::uint8_t drawColour = 15;
  std::uint8_t fillColour = 15;
  TextDirection direction = TextDirection::kHorizontal;
  std::uint64_t generation = 1;
};

// Built on first use, so the state is ready even for a call made during static initialisation.
State& S() {
  static State state;
  return state;
}

// Masking wraps the colour because the number of colours is a power of two: 16 becomes 0 and -1
// becomes 15.
std::uint8_t ColourIndex(int colour) { return static_cast<std::uint8_t>(colour & (kGraphicsColours - 1)); }

void Plot(int x, int y, std::uint8_t colour) {
  if (x < 0 || y < 0 || x >= kGraphicsWidth || y >= kGraphicsHeight) return;
  S().pixels[static_cast<std::size_t>(y * kGraphicsWidth + x)] = colour;
}

// A horizontal run, clipped once instead of per pixel.
void Span(int x1, int x2, int y, std::uint8_t colour) {
  if (y < 0 || y >= kGraphicsHeight) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, kGraphicsWidth - 1);
  // A run wholly left or right of the screen ends up reversed after clipping; std::fill must not
  // get such a range.
  if (x1 > x2) return;
  auto* row = S().pixels.data() + static_cast<std::ptrdiff_t>(y) * kGraphicsWidth;
  std::fill(row + x1, row + x2 + 1, colour);
}

void Touch() { ++S().generation; }

// Integer Bresenham for all directions; dy is kept negative so that err balances both axes. From
// (0,0) to (2,1), err starts at 1 and the pixels are (0,0), (1,1), (2,1).
void DrawLine(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(x1, y1, colour);
    if (x1 == x2 && y1 == y2) return;
    // Both tests below use this one value, taken before either step, so a single pass can move
    // diagonally.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

// Clipping bound for coordinates far outside: keeps the loops short and the
// arithmetic away from overflow for any int a caller passes.
int Clamp(int v) { return std::clamp(v, -2 * kGraphicsWidth, 2 * kGraphicsWidth); }

}  // namespace

bool EnterGraphics() {
  // Asked before anything is reset: a refusal leaves pixels, colours and the active flag as they
  // were.
  if (!CurrentBackend().EnterGraphicsMode()) return false;
  State& s = S();
  s.pixels.fill(0);
  s.view.fill(ViewCell{});
  s.drawColour = 15;
  s.fillColour = 15;
  s.direction = TextDirection::kHorizontal;
  s.active = true;
  Touch();
  return true;
}

void LeaveGraphics() {
  if (!S().active) return;
  S().active = false;
  // Pixels and view are still intact here, and the headless backend copies them during this call.
  CurrentBackend().LeaveGraphicsMode();
}

bool GraphicsActive() { return S().active; }

bool SuspendGraphics() {
  if (!S().active) return false;
  LeaveGraphics();
  return true;
}

void ResumeGraphics() {
  if (S().active || !CurrentBackend().EnterGraphicsMode()) return;
  S().active = true;
  Touch();
}

void SetDrawColor(int colour) { S().drawColour = ColourIndex(colour); }
int DrawColor() { return S().drawColour; }
void SetFillColor(int colour) { S().fillColour = ColourIndex(colour); }
int FillColor() { return S().fillColour; }

void FillRect(int x1, int y1, int x2, int y2) {
  x1 = Clamp(x1), x2 = Clamp(x2), y1 = Clamp(y1), y2 = Clamp(y2);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  for (int y = std::max(y1, 0); y <= std::min(y2, kGraphicsHeight - 1); ++y) Span(x1, x2, y, S().fillColour);
  Touch();
}

void Line(int x1, int y1, int x2, int y2) {
  DrawLine(Clamp(x1), Clamp(y1), Clamp(x2), Clamp(y2), S().drawColour);
  Touch();
}

void Bar3D(int left, int top, int right, int bottom, int depth, bool topFace) {
  left = Clamp(left), right = Clamp(right), top = Clamp(top), bottom = Clamp(bottom);
  depth = std::clamp(depth, 0, kGraphicsWidth);
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const std::uint8_t fill = S().fillColour, pen = S().drawColour;
  // Faces first, each filled in the fill colour, then every edge on top.
  for (int y = top; y <= bottom; ++y) Span(left, right, y, fill);
  // The side face is the right edge repeated, each copy one pixel further right and up; the top
  // face below shifts the top edge likewise.
  for (int i = 0; i <= depth; ++i)
    for (int y = top - i; y <= bottom - i; ++y) Plot(right + i, y, fill);
  if (topFace)
    for (int j = 0; j <= depth; ++j) Span(left + j, right + j, top - j, fill);
  DrawLine(left, top, right, top, pen);
  DrawLine(left, bottom, right, bottom, pen);
  DrawLine(left, top, left, bottom, pen);
  DrawLine(right, top, right, bottom, pen);
  if (depth > 0) {
    DrawLine(right, bottom, right + depth, bottom - depth, pen);
    DrawLine(right + depth, bottom - depth, right + depth, top - depth, pen);
    if (topFace) {
      DrawLine(right, top, right + depth, top - depth, pen);
      DrawLine(left, top, left + depth, top - depth, pen);
      DrawLine(left + depth, top - depth, right + depth, top - depth, pen);
    }
  }
  Touch();
}

void SetTextDirection(TextDirection direction) { S().direction = direction; }

// Draws just the set bits of each glyph. Upwards, the character index counts from the bottom: with
// n = 2, the leftmost pixel of the first character lands at y + 15 and the rightmost of the second
// at y.
void OutTextXY(int x, int y, std::string_view cp437) {
  const std::uint8_t pen = S().drawColour;
  // The cap keeps 8 * n far from overflowing int, however long the text is.
  const int n = static_cast<int>(std::min<std::size_t>(cp437.size(), 4 * kGraphicsWidth));
  x = Clamp(x), y = Clamp(y);
  for (int i = 0; i < n; ++i) {
    const Glyph8x8& glyph = kGraphicsFont[static_cast<unsigned char>(cp437[static_cast<std::size_t>(i)])];
    for (int gy = 0; gy < 8; ++gy) {
      for (int gx = 0; gx < 8; ++gx) {
        if ((glyph[static_cast<std::size_t>(gy)] & (0x80 >> gx)) == 0) continue;
        if (S().direction == TextDirection::kHorizontal) Plot(x + 8 * i + gx, y + gy, pen);
        // Turned a quarter left: the glyph's top row becomes its left column.
        else Plot(x + gy, y + 8 * (n - 1 - i) + 7 - gx, pen);
      }
    }
  }
  Touch();
}

int PixelAt(int x, int y) {
  if (x < 0 || y < 0 || x >= kGraphicsWidth || y >= kGraphicsHeight) return 0;
  return S().pixels[static_cast<std::size_t>(y * kGraphicsWidth + x)];
}

const Framebuffer& GraphicsPixels() { return S().pixels; }
std::uint64_t GraphicsGeneration() { return S().generation; }

void SetGraphicsTextView(const TextView& view) {
  // An equal view does not raise the generation, so setting the same view repeatedly causes no
  // needless redraw.
  if (S().view == view) return;
  S().view = view;
  Touch();
}

const TextView& GraphicsTextView() { return S().view; }

}  // namespace zor::platform
