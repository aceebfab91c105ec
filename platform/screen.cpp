/*
 * Keeps the text screen in memory as one static State: cells, window, cursor and attribute.
 * Coordinates count from 1 and are absolute, also for the cursor inside a window. WriteLine and
 * WriteText feed WriteChar, which places characters, moves the cursor and scrolls the window.
 * Changes to cells, window or cursor raise the generation, so a reader can compare two numbers
 * instead of whole screens.
 */
#include "platform/screen.h"

#include <algorithm>

#include "platform/sound.h"

namespace zor::platform {
namespace {

struct State {
  CellBuffer cells{};
  std::uint8_t attr = 7;
  int winX1 = 1, winY1 = 1, winX2 = kColumns, winY2 = kRows;
  int curX = 1, curY = 1;
  bool cursorVisible = true;
  std::uint8_t shapeStart = 6, shapeEnd = 7;
  std::uint64_t generation = 1;
};

State& S() {
  static State state;
  return state;
}

bool OnScreen(int col, int row) { return col >= 1 && col <= kColumns && row >= 1 && row <= kRows; }
std::size_t Index(int col, int row) { return static_cast<std::size_t>((row - 1) * kColumns + (col - 1)); }

void Touch() { ++S().generation; }

void ScrollWindowUp() {
  State& s = S();
  // The window may reach one column or row past the screen, see SetTextWindow; the cap keeps Index
  // inside the buffer.
  const int right = std::min(s.winX2, kColumns);
  const int bottom = std::min(s.winY2, kRows);
  for (int row = s.winY1; row < bottom; ++row)
    for (int col = s.winX1; col <= right; ++col) s.cells[Index(col, row)] = s.cells[Index(col, row + 1)];
  if (bottom >= s.winY1)
    for (int col = s.winX1; col <= right; ++col) s.cells[Index(col, bottom)] = Cell{' ', s.attr};
  Touch();
}

void LineFeed() {
  State& s = S();
  if (s.curY < s.winY2) {
    ++s.curY;
  } else {
    ScrollWindowUp();
  }
}

}  // namespace

Cell ReadCell(int col, int row) { return OnScreen(col, row) ? S().cells[Index(col, row)] : Cell{' ', 7}; }

void WriteCell(int col, int row, Cell cell) {
  if (!OnScreen(col, row)) return;
  Cell& target = S().cells[Index(col, row)];
  // Rewriting the same cell leaves the generation alone, so it does not look like a change.
  if (target == cell) return;
  target = cell;
  Touch();
}

void WriteCellChar(int col, int row, std::uint8_t ch) {
  if (OnScreen(col, row)) WriteCell(col, row, Cell{ch, S().cells[Index(col, row)].attr});
}

void WriteCellAttr(int col, int row, std::uint8_t attr) {
  if (OnScreen(col, row)) WriteCell(col, row, Cell{S().cells[Index(col, row)].ch, attr});
}

const CellBuffer& Cells() { return S().cells; }

void SetCells(const CellBuffer& cells) {
  S().cells = cells;
  Touch();
}

void SetTextAttr(std::uint8_t attr) { S().attr = attr; }
std::uint8_t TextAttr() { return S().attr; }

void SetTextWindow(int x1, int y1, int x2, int y2) {
  State& s = S();
  // One past the edge is let through: x2 = 200 becomes kColumns + 1. Loops over the window
  // therefore cap their ends.
  x1 = std::clamp(x1, 1, kColumns + 1);
  x2 = std::clamp(x2, 1, kColumns + 1);
  y1 = std::clamp(y1, 1, kRows + 1);
  y2 = std::clamp(y2, 1, kRows + 1);
  if (x1 > x2 || y1 > y2) return;  // as the CRT: an invalid window is ignored
  s.winX1 = x1;
  s.winY1 = y1;
  s.winX2 = x2;
  s.winY2 = y2;
  s.curX = x1;
  s.curY = y1;
  Touch();
}

void ResetTextWindow() { SetTextWindow(1, 1, kColumns, kRows); }

void GotoXY(int col, int row) {
  State& s = S();
  if (col < s.winX1 || col > s.winX2 || row < s.winY1 || row > s.winY2) return;
  s.curX = col;
  s.curY = row;
  Touch();
}

int WhereX() { return S().curX; }
int WhereY() { return S().curY; }

void WriteChar(std::uint8_t ch) {
  State& s = S();
  switch (ch) {
    case 13:
      s.curX = s.winX1;
      Touch();
      return;
    case 10:
      LineFeed();
      Touch();
      return;
    case 8:
      // Backspace stops at the window's left edge and erases nothing.
      if (s.curX > s.winX1) --s.curX;
      Touch();
      return;
    case 7:
      Sound(800);
      Delay(200);
      NoSound();
      return;
    default:
      break;
  }
  WriteCell(s.curX, s.curY, Cell{ch, s.attr});
  // Wrapping happens at once, not at the next character: filling the window's bottom right cell
  // already scrolls it.
  if (s.curX < s.winX2) {
    ++s.curX;
  } else {
    s.curX = s.winX1;
    LineFeed();
  }
  // Needed although WriteCell touches too: an unchanged cell skips that, yet the cursor has moved.
  Touch();
}

void WriteText(std::string_view cp437) {
  for (const char c : cp437) WriteChar(static_cast<std::uint8_t>(c));
}

void WriteLine(std::string_view cp437) {
  WriteText(cp437);
  WriteChar(13);
  WriteChar(10);
}

void ClearScreen() {
  State& s = S();
  for (int row = s.winY1; row <= std::min(s.winY2, kRows); ++row)
    for (int col = s.winX1; col <= std::min(s.winX2, kColumns); ++col) s.cells[Index(col, row)] = Cell{' ', s.attr};
  s.curX = s.winX1;
  s.curY = s.winY1;
  Touch();
}

void SetCursorVisible(bool visible) {
  S().cursorVisible = visible;
  Touch();
}
bool CursorVisible() { return S().cursorVisible; }

void SetCursorShape(std::uint8_t start, std::uint8_t end) {
  S().shapeStart = start;
  S().shapeEnd = end;
  // Bit 5 of start hides the cursor: 0x26 hides it, 6 shows it again, even after
  // SetCursorVisible(false).
  S().cursorVisible = (start & 0x20) == 0;
  Touch();
}
std::uint8_t CursorShapeStart() { return S().shapeStart; }
std::uint8_t CursorShapeEnd() { return S().shapeEnd; }

namespace {
// Lives outside State, so ResetScreen does not clear it.
bool& Monochrome() {
  static bool mono = false;
  return mono;
}
}  // namespace

bool MonochromeAdapter() { return Monochrome(); }
// Set by backends (declared in backend_support.h).
void SetMonochromeAdapter(bool mono) { Monochrome() = mono; }

std::uint64_t ScreenGeneration() { return S().generation; }

void ResetScreen() {
  // The count carries on across the reset: 40 becomes 41, not 1, so a reader holding an old number
  // still sees a change.
  const std::uint64_t generation = S().generation;
  S() = State{};
  S().generation = generation + 1;
}

}  // namespace zor::platform
