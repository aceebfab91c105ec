// Brings the terminal from what it was last sent to the cell buffer: only
// changed cells, cursor moves only where the next changed cell is not where
// the cursor already is, SGR only for what changed, CP437 shown as UTF-8.
// Everything goes into one string for one write().
#pragma once

#include <array>
#include <string>

#include "platform/screen.h"
#include "platform/terminal/charset.h"
#include "platform/terminal/colour_map.h"

namespace zor::platform::terminal {

// The hardware cursor as the program wants it (1-based; shown only when
// visible and inside 80×25).
struct CursorState {
  bool visible = false;
  int col = 1;
  int row = 1;
  bool block = false;  // a tall cursor; else the PC's underline
  friend bool operator==(const CursorState&, const CursorState&) = default;
};

// The program's cursor from screen.h (column 81 is the parked cursor).
CursorState ProgramCursor();

class Renderer {
 public:
  // bce: the terminal erases in the current background colour, so runs of
  // blanks can be erased instead of written.
  explicit Renderer(ColourMode mode = ColourMode::kAnsi16, bool bce = false) : mode_(mode), bce_(bce) {}

  // Appends to out what makes the terminal show cells and cursor.
  void Render(const CellBuffer& cells, const CursorState& cursor, std::string& out);
  // The terminal's contents, pen and cursor are unknown (start, resize,
  // continue after a stop): the next Render repaints everything.
  void Invalidate();
  bool Valid() const { return known_; }
  // The terminal takes DECSCUSR: the cursor gets the program's shape.
  void EnableCursorStyle(bool on) { cursorStyle_ = on; }
  // The terminal's size: beyond 80×25 erasing must not colour the margins.
  void SetTerminalSize(int cols, int rows) {
    wider_ = cols > kColumns;
    taller_ = rows > kRows;
  }
  // The terminal's character set (UTF-8 unless set); it must outlive us.
  void SetCharset(const TerminalCharset* charset) { charset_ = charset; }
  // A monochrome terminal with a half-bright mode: shadows are drawn dim.
  void EnableDim(bool on) { dim_ = on; }
  // The terminal repeats the last character with REP (ESC [ n b), any
  // character: runs of one cell are sent once and repeated.
  void EnableRepeat(bool on) { repeat_ = on; }
  ColourMode Mode() const { return mode_; }
  bool Bce() const { return bce_; }

 private:
  void Clear(const CellBuffer& cells, std::string& out);
  void RenderRow(const CellBuffer& cells, int row, std::string& out);
  void PositionAt(const CellBuffer& cells, int col, int row, std::string& out);
  void WriteCell(const Cell& cell, int col, std::string& out);
  // Writes the run of cells equal to the one at col up to last as one cell
  // and a repeat, where that is shorter; the column after it, else col.
  int WriteRun(const CellBuffer& cells, int row, int col, int last, std::string& out);
  void MoveTo(int col, int row, std::string& out);
  std::string MoveSequence(int col, int row) const;
  void SetAttr(std::uint8_t attr, std::string& out);
  const TerminalCharset& Charset() const;
  std::size_t GlyphBytes(std::uint8_t ch) const;

  ColourMode mode_;
  bool bce_;
  bool cursorStyle_ = false;
  bool dim_ = false;
  bool repeat_ = false;
  const TerminalCharset* charset_ = nullptr;
  bool acsOn_ = false;  // inside the alternate character set
  bool wider_ = false;
  bool taller_ = false;
  CellBuffer sent_{};
  bool known_ = false;
  // 0-based cursor position as the terminal has it; −1 unknown.
  int curCol_ = -1;
  int curRow_ = -1;
  int attr_ = -1;         // pen as an attribute byte; −1 unknown
  int cursorShown_ = -1;  // −1 unknown, 0 hidden, 1 shown
  int cursorBlock_ = -1;  // shape sent: −1 none yet, 0 underline, 1 block
};

}  // namespace zor::platform::terminal
