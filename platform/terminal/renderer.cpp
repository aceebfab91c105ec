#include "platform/terminal/renderer.h"

#include <limits>

#include "platform/cp437.h"

namespace zor::platform::terminal {
namespace {

const TerminalCharset& Utf8Charset() {
  static const TerminalCharset utf8;
  return utf8;
}

void AppendCsi(std::string& out, int n, char final) {
  out += "\x1b[";
  if (n != 1) out += std::to_string(n);
  out += final;
}

}  // namespace

CursorState ProgramCursor() {
  CursorState c;
  c.col = WhereX();
  c.row = WhereY();
  // BIOS scan lines: 6–7 is the underline, 0–7 the block.
  c.block = CursorShapeEnd() >= CursorShapeStart() && CursorShapeEnd() - CursorShapeStart() >= 3;
  c.visible = CursorVisible() && c.col >= 1 && c.col <= kColumns && c.row >= 1 && c.row <= kRows;
  return c;
}

void Renderer::Invalidate() {
  known_ = false;
  curCol_ = curRow_ = -1;
  attr_ = -1;
  cursorShown_ = -1;
  cursorBlock_ = -1;
}

const TerminalCharset& Renderer::Charset() const { return charset_ != nullptr ? *charset_ : Utf8Charset(); }

std::size_t Renderer::GlyphBytes(std::uint8_t ch) const { return Charset().GlyphOf(ch).length; }

void Renderer::Render(const CellBuffer& cells, const CursorState& cursor, std::string& out) {
  if (!known_) Clear(cells, out);
  for (int row = 0; row < kRows; ++row) RenderRow(cells, row, out);
  known_ = true;
  // Between frames the terminal is always in its ordinary character set, so
  // that nothing written meanwhile comes out as line drawing.
  if (acsOn_) {
    out += Charset().LeaveAcs();
    acsOn_ = false;
  }

  if (cursor.visible) {
    MoveTo(cursor.col - 1, cursor.row - 1, out);
    if (cursorStyle_ && cursorBlock_ != static_cast<int>(cursor.block)) {
      out += cursor.block ? "\x1b[1 q" : "\x1b[3 q";  // blinking, as on the PC
      cursorBlock_ = cursor.block;
    }
    if (cursorShown_ != 1) out += "\x1b[?25h";
    cursorShown_ = 1;
  } else if (cursorShown_ != 0) {
    out += "\x1b[?25l";
    cursorShown_ = 0;
  }
}

void Renderer::Clear(const CellBuffer& cells, std::string& out) {
  out += "\x1b[H";
  curCol_ = curRow_ = 0;
  if (!bce_ || wider_ || taller_) {
    // Erased cells take the terminal's default colours (or the margins of a
    // larger terminal would take ours): every cell is drawn.
    out += "\x1b[0m\x1b[2J";
    attr_ = -1;
    return;
  }
  // Erase in the colours of the commonest blank, which then need no drawing.
  std::array<int, 128> count{};
  for (const Cell& c : cells)
    if (c.ch == ' ' && c.attr < 0x80) ++count[c.attr];
  std::uint8_t attr = 0x07;
  for (int a = 0; a < 128; ++a)
    if (count[static_cast<std::size_t>(a)] > count[attr]) attr = static_cast<std::uint8_t>(a);
  SetAttr(attr, out);
  out += "\x1b[2J";
  sent_.fill(Cell{' ', attr});
  known_ = true;
}

void Renderer::PositionAt(const CellBuffer& cells, int col, int row, std::string& out) {
  if (curRow_ == row && curCol_ == col) return;
  const std::size_t base = static_cast<std::size_t>(row) * kColumns;
  // Rewriting the unchanged cells in between can be cheaper than a move.
  std::size_t fill = std::numeric_limits<std::size_t>::max();
  if (curRow_ == row && curCol_ >= 0 && curCol_ < col) {
    fill = 0;
    for (int c = curCol_; c < col; ++c) {
      const Cell& between = cells[base + c];
      if (between.attr != attr_) {
        fill = std::numeric_limits<std::size_t>::max();
        break;
      }
      fill += GlyphBytes(between.ch);
    }
  }
  const std::string move = MoveSequence(col, row);
  if (fill <= move.size()) {
    for (int c = curCol_; c < col; ++c) WriteCell(cells[base + c], c, out);
  } else {
    out += move;
    curCol_ = col;
    curRow_ = row;
  }
}

void Renderer::RenderRow(const CellBuffer& cells, int row, std::string& out) {
  const std::size_t base = static_cast<std::size_t>(row) * kColumns;
  // The damaged column range of this row.
  int first = 0;
  int last = kColumns - 1;
  if (known_) {
    while (first < kColumns && cells[base + first] == sent_[base + first]) ++first;
    if (first == kColumns) return;
    while (cells[base + last] == sent_[base + last]) --last;
  }
  for (int col = first; col <= last; ++col) {
    const Cell& cell = cells[base + col];
    if (known_ && cell == sent_[base + col]) continue;
    PositionAt(cells, col, row, out);
    if (bce_ && cell.ch == ' ' && cell.attr < 0x80) {
      // A run of blanks: erased rather than written where that is shorter
      // (erasing takes the pen's background; the cursor stays).
      int end = col;
      while (end < kColumns && cells[base + end] == cell) ++end;
      const int n = end - col;
      if (end == kColumns && n > 3 && !wider_) {
        SetAttr(cell.attr, out);
        out += "\x1b[K";
        for (int c = col; c < end; ++c) sent_[base + c] = cell;
        return;
      }
      std::string erase;
      AppendCsi(erase, n, 'X');
      if (static_cast<std::size_t>(n) > erase.size() + 4) {
        SetAttr(cell.attr, out);
        out += erase;
        for (int c = col; c < end; ++c) sent_[base + c] = cell;
        col = end - 1;
        continue;
      }
    }
    const int next = WriteRun(cells, row, col, last, out);
    if (next > col) {
      col = next - 1;
      continue;
    }
    WriteCell(cell, col, out);
  }
}

int Renderer::WriteRun(const CellBuffer& cells, int row, int col, int last, std::string& out) {
  if (!repeat_) return col;
  const std::size_t base = static_cast<std::size_t>(row) * kColumns;
  const Cell& cell = cells[base + col];
  const TerminalCharset::Glyph& g = Charset().GlyphOf(cell.ch);
  if (g.acs) return col;
  int end = col + 1;
  while (end <= last && cells[base + end] == cell) ++end;
  const int repeats = end - col - 1;
  std::string rep;
  AppendCsi(rep, repeats, 'b');
  if (repeats < 1 || rep.size() >= static_cast<std::size_t>(repeats) * g.length) return col;
  WriteCell(cell, col, out);
  out += rep;
  for (int c = col + 1; c < end; ++c) sent_[base + c] = cell;
  curCol_ = end < kColumns ? end : -1;
  return end;
}

void Renderer::WriteCell(const Cell& cell, int col, std::string& out) {
  SetAttr(cell.attr, out);
  const TerminalCharset::Glyph& g = Charset().GlyphOf(cell.ch);
  if (g.acs != acsOn_) {
    out += g.acs ? Charset().EnterAcs() : Charset().LeaveAcs();
    acsOn_ = g.acs;
  }
  out.append(g.bytes.data(), g.length);
  sent_[static_cast<std::size_t>(curRow_) * kColumns + col] = cell;
  // After the last column the terminal's cursor column is not to be trusted
  // (autowrap is off, but a terminal may still hold a pending wrap).
  curCol_ = col + 1 < kColumns ? col + 1 : -1;
}

void Renderer::MoveTo(int col, int row, std::string& out) {
  if (curRow_ == row && curCol_ == col) return;
  out += MoveSequence(col, row);
  curCol_ = col;
  curRow_ = row;
}

std::string Renderer::MoveSequence(int col, int row) const {
  // Absolute position: ESC [ row ; col H, short forms where they exist.
  std::string best = "\x1b[";
  if (row != 0 || col != 0) best += std::to_string(row + 1);
  if (col != 0) {
    best += ';';
    best += std::to_string(col + 1);
  }
  best += 'H';

  if (curRow_ >= 0) {
    // Relative: vertical part, then horizontal (the column may be unknown
    // after the last column was written; CR and CHA work from anywhere).
    std::string rel;
    const int dr = row - curRow_;
    if (dr == 1) rel += '\n';
    else if (dr > 1) AppendCsi(rel, dr, 'B');
    else if (dr == -1) rel += "\x1bM";
    else if (dr < -1) AppendCsi(rel, -dr, 'A');
    if (curCol_ != col) {
      std::string h;
      AppendCsi(h, col + 1, 'G');
      if (col == 0) h = "\r";
      else if (curCol_ >= 0) {
        std::string step;
        const int dc = col - curCol_;
        if (dc == -1) step = "\b";
        else if (dc > 0) AppendCsi(step, dc, 'C');
        else AppendCsi(step, -dc, 'D');
        if (step.size() < h.size()) h = step;
      }
      rel += h;
    }
    if (rel.size() < best.size()) best = rel;
  }
  return best;
}

void Renderer::SetAttr(std::uint8_t attr, std::string& out) {
  if (attr_ == attr) return;
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;
  const bool blink = (attr & 0x80) != 0;
  if (mode_ == ColourMode::kMono) {
    // Reverse for a light background, bold for a bright foreground. Dark grey
    // (a window's shadow) is never brighter than what it shades: half-bright
    // where the terminal has it, plain otherwise.
    out += "\x1b[0";
    if (fg == 8) {
      if (dim_) out += ";2";
    } else if (fg > 8) {
      out += ";1";
    }
    if (bg != 0) out += ";7";
    if (blink) out += ";5";
    out += 'm';
    attr_ = attr;
    return;
  }
  out += "\x1b[";
  const bool full = attr_ < 0;
  bool any = false;
  auto sep = [&] {
    if (any) out += ';';
    any = true;
  };
  if (full) {
    out += '0';
    any = true;
  }
  if (full || (attr_ & 15) != fg) {
    sep();
    AppendForegroundParams(out, fg, mode_);
  }
  if (full || ((attr_ >> 4) & 7) != bg) {
    sep();
    AppendBackgroundParams(out, bg, mode_);
  }
  if (full ? blink : ((attr_ & 0x80) != 0) != blink) {
    sep();
    out += blink ? "5" : "25";
  }
  out += 'm';
  attr_ = attr;
}

}  // namespace zor::platform::terminal
