// The PC's 640×350 16-colour graphics mode (EGA high resolution) as a
// framebuffer of colour indices, with the drawing operations the chart needs:
// colour and solid fill colour, filled rectangle, line, 3-D bar and text in
// the 8×8 CP437 font, horizontal or rotated to read upwards. Every drawing is
// clipped to the framebuffer.
//
// A terminal that cannot show pixels shows the graphics screen's text view
// instead: cells that the program fills with the same content, laid out for
// 80×25 (see GraphicsTextView). Programs draw both.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zor::platform {

inline constexpr int kGraphicsWidth = 640;
inline constexpr int kGraphicsHeight = 350;
inline constexpr int kGraphicsColours = 16;

using Framebuffer = std::array<std::uint8_t, kGraphicsWidth * kGraphicsHeight>;

// Switches to graphics mode: the framebuffer black, drawing and fill colour
// 15 (white), horizontal text. False when the backend has no graphics output.
bool EnterGraphics();
// Back to the text screen; the text screen is shown as it was.
void LeaveGraphics();
bool GraphicsActive();
// For a question asked over the picture: the text screen is shown until
// ResumeGraphics brings the picture back as it was. False (and nothing
// done) when graphics mode is off.
bool SuspendGraphics();
void ResumeGraphics();

void SetDrawColor(int colour);
int DrawColor();
void SetFillColor(int colour);  // solid fill
int FillColor();

// The rectangle between the corners (either order), in the fill colour.
void FillRect(int x1, int y1, int x2, int y2);
// A line in the drawing colour, both end points drawn.
void Line(int x1, int y1, int x2, int y2);
// A bar from (left, top) to (right, bottom): the front filled in the fill
// colour and outlined in the drawing colour, its side face `depth` pixels to
// the right and up, and the top face when topFace is set.
void Bar3D(int left, int top, int right, int bottom, int depth, bool topFace);

enum class TextDirection { kHorizontal, kUpwards };
void SetTextDirection(TextDirection direction);
// CP437 text in the drawing colour, left/top aligned at (x, y), background
// left as it is. Horizontal: character i covers x + 8i … x + 8i + 7,
// y … y + 7. Upwards: rotated 90° counter-clockwise, covering x … x + 7 and
// y … y + 8n − 1, the first character at the bottom.
void OutTextXY(int x, int y, std::string_view cp437);

// One pixel's colour; 0 outside the framebuffer.
int PixelAt(int x, int y);
const Framebuffer& GraphicsPixels();
// Bumped by every change of the framebuffer or the text view.
std::uint64_t GraphicsGeneration();

// The text view: 80×25 cells of Unicode characters with a foreground and a
// background colour (0–15 each). Glyphs outside CP437 (eighth blocks) are
// allowed; a terminal whose font lacks them shows the nearest CP437 block.
struct ViewCell {
  char32_t ch = U' ';
  std::uint8_t fg = 15;
  std::uint8_t bg = 0;
  friend bool operator==(const ViewCell&, const ViewCell&) = default;
};
inline constexpr int kViewColumns = 80;
inline constexpr int kViewRows = 25;
using TextView = std::array<ViewCell, kViewColumns * kViewRows>;

// Replaces the text view (cleared to blanks on entering graphics mode).
void SetGraphicsTextView(const TextView& view);
const TextView& GraphicsTextView();

// Where the text view's cell (1-based column and row) lies on the
// framebuffer when the 80×25 cells are laid over the 640×350 pixels: the
// centre of the 8×14 pixels under it. Mouse reports of a cell use it, so
// the text view's buttons must lie where their pixel buttons are.
inline constexpr int kViewCellWidth = kGraphicsWidth / kViewColumns;   // 8
inline constexpr int kViewCellHeight = kGraphicsHeight / kViewRows;    // 14
constexpr int ViewCellCentreX(int column) { return (column - 1) * kViewCellWidth + kViewCellWidth / 2; }
constexpr int ViewCellCentreY(int row) { return (row - 1) * kViewCellHeight + kViewCellHeight / 2; }

}  // namespace zor::platform
