// The 80×25 text screen of the PC: a cell buffer (character + attribute) with
// cursor output in a text window, as the CRT and the BIOS gave it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zor::platform {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

// Attribute byte: low nibble foreground 0–15, bits 4–6 background 0–7, bit 7 blink.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

using CellBuffer = std::array<Cell, kColumns * kRows>;

// The attribute byte of foreground 0–15 on background 0–15 (8–15: with the blink bit).
constexpr std::uint8_t Attr(int fg, int bg) {
  return static_cast<std::uint8_t>((fg & 0x0F) | ((bg & 0x0F) << 4));
}

// Direct cell access, 1-based column and row. Positions off the screen are
// ignored on writing and read as a blank with attribute 7.
Cell ReadCell(int col, int row);
void WriteCell(int col, int row, Cell cell);
void WriteCellChar(int col, int row, std::uint8_t ch);
void WriteCellAttr(int col, int row, std::uint8_t attr);
const CellBuffer& Cells();
void SetCells(const CellBuffer& cells);

// Current attribute of cursor output.
void SetTextAttr(std::uint8_t attr);
std::uint8_t TextAttr();

// The text window for cursor output, 1-based and inclusive. It may reach
// column 81 (the parked cursor) and row 26 (so that writing the last cell of
// row 25 does not scroll); cells beyond 80×25 are never stored.
void SetTextWindow(int x1, int y1, int x2, int y2);
void ResetTextWindow();  // 1,1 – 80,25

// Cursor position in screen coordinates (the CRT's window-relative GotoXY is
// not used by the programs). A position outside the text window is ignored,
// as the CRT ignores it: the cursor stays where it was.
void GotoXY(int col, int row);
int WhereX();
int WhereY();

// Cursor output with the current attribute: writes at the cursor and advances;
// after the window's right edge the cursor moves to the start of the next row,
// and below the window's bottom row the window scrolls up by one row (blank
// row in the current attribute). CR returns to the left edge, LF moves down a
// row, BS moves left within the row, BEL sounds the usual short beep; every
// other byte is written as its glyph.
void WriteText(std::string_view cp437);
void WriteChar(std::uint8_t ch);
void WriteLine(std::string_view cp437 = {});  // text, then CR LF

// Clears the text window with blanks in the current attribute and puts the
// cursor at its top-left cell.
void ClearScreen();

// Hardware cursor: visible or not, and its shape in scan lines (BIOS style,
// start 0–31, end 0–31; start bit 5 set hides it).
void SetCursorVisible(bool visible);
bool CursorVisible();
void SetCursorShape(std::uint8_t start, std::uint8_t end);
std::uint8_t CursorShapeStart();
std::uint8_t CursorShapeEnd();

// True when the display has no colours (a Hercules card then; a terminal that
// cannot show colour now). Decided by the backend at start.
bool MonochromeAdapter();

// Every change to the screen bumps this count, so a backend can tell whether
// anything is left to show.
std::uint64_t ScreenGeneration();

// Back to the power-on state: blank cells in attribute 7, full window, cursor at 1,1.
void ResetScreen();

}  // namespace zor::platform
