// The graphics buttons of the chart: a list of captioned bevelled buttons,
// drawn in the framebuffer and in the graphics text view, and the wait for
// one of them by mouse or hot key. The chart keeps its own mouse driver
// instance, separate from the text screens'.
#pragma once

#include <cstdint>
#include <forward_list>
#include <string>
#include <string_view>

#include "platform/mouse.h"

namespace zor::statistics {

struct ButtonRecord {
  std::int16_t id = 0;
  std::uint8_t hotPos = 0;  // 1-based position in the caption, 0 = none
  int left = 0, top = 0;
  int right = 0, bottom = 0;  // left + 8 × width + 28, top + 25
  std::int16_t width = 0;     // in characters
  std::string caption;        // CP437, at most 50 characters
};

platform::MouseDriver& ChartMouse();

// A sunken text field: the text cut and padded to width characters in the
// current drawing colour, framed dark grey above and left, white below and
// right; the drawing colour stays as it was.
void DrawTextField(int x, int y, std::string_view text, int width);
// A box with a bevel of b pixels (white above and left, dark grey below and
// right), a light grey ring of m pixels inside it and the face in faceColour;
// raised adds a black edge below and right.
void DrawBevelBox(int x1, int y1, int x2, int y2, int b, int m, int faceColour, bool raised);
// A button 8 × width + 28 by 25 pixels with its caption and hot key mark;
// in the text view, the cells under it.
void DrawButton(int x, int y, int width, std::string_view caption, int hotPos, bool raised);

// Inserts a button at the head of the list.
void AddButton(int x, int y, int width, std::string_view caption, int id, int hotPos);
// Every button of the list, raised.
void DrawButtons();
// Fills each button's place (with its edge) with the colour and empties the list.
void FreeButtons(int colour);
const std::forward_list<ButtonRecord>& Buttons();

// Waits for a button: a left click inside it, or its hot key (upper-cased;
// Esc counts as A). Shows it pressed until the mouse button is released.
int WaitButton();

// The text view's cells of a button: those whose framebuffer area has its
// centre inside the button (1-based, inclusive; empty if last < first).
struct CellBox {
  int firstColumn = 0, lastColumn = -1, firstRow = 0, lastRow = -1;
};
CellBox ButtonCells(int left, int top, int right, int bottom);

}  // namespace zor::statistics
