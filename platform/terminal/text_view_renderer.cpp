/*
 * Turns the 80×25 text view into one string of escape sequences, cell by cell, appended to out for
 * the caller to write. ConsoleGlyph first swaps characters the terminal lacks, then the cell goes
 * out as UTF-8 or as a converted CP437 byte.
 */
#include "platform/terminal/text_view_renderer.h"

#include "platform/cp437.h"

namespace zor::platform::terminal {

char32_t ConsoleGlyph(char32_t ch) {
  if (ch >= U'\u2581' && ch <= U'\u2587') {
    // Eighths 1 to 7: U+2582 gives 2 and becomes the half block, U+2586 gives 6 and the full one.
    const int eighths = static_cast<int>(ch - U'\u2580');
    return eighths <= 1 ? U'_' : eighths <= 5 ? U'\u2584' : U'\u2588';
  }
  if (ch == U'\u2594') return U'\u2500';
  return UnicodeToCp437(ch) >= 0 ? ch : U'?';
}

void RenderTextView(const TextView& view, ColourMode mode, bool eighthBlocks, const TerminalCharset* charset,
                    std::string& out) {
  const bool utf8 = charset == nullptr || charset->Utf8();
  int fg = -1, bg = -1;
  for (int row = 1; row <= kViewRows; ++row) {
    out += "\x1b[" + std::to_string(row) + ";1H";
    for (int col = 1; col <= kViewColumns; ++col) {
      const ViewCell& cell = view[static_cast<std::size_t>((row - 1) * kViewColumns + col - 1)];
      const int cellBg = eighthBlocks ? cell.bg : cell.bg & 7;
      // Both start at −1, so the first cell sets its colours; later runs of equal cells share one
      // sequence, even across rows.
      if (cell.fg != fg || cellBg != bg) {
        fg = cell.fg;
        bg = cellBg;
        out += "\x1b[0";
        if (mode == ColourMode::kMono) {
          // Light backgrounds as reverse video, as on a monochrome screen.
          if (bg == 7 || bg >= 9) out += ";7";
        } else {
          out += ';';
          AppendForegroundParams(out, fg, mode);
          out += ';';
          AppendBackgroundParams(out, bg, mode);
        }
        out += 'm';
      }
      if (utf8) {
        AppendUtf8(out, eighthBlocks ? cell.ch : ConsoleGlyph(cell.ch));
      } else {
        const int code = UnicodeToCp437(ConsoleGlyph(cell.ch));
        // Codes below 32 would act as control characters; −1, for no CP437 equivalent, is caught
        // here too.
        out += charset->ToTerminal(std::string(1, static_cast<char>(code < 32 ? '?' : code)));
      }
    }
  }
  out += "\x1b[0m";
}

}  // namespace zor::platform::terminal
