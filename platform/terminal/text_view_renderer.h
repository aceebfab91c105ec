// The graphics screen's text view on a terminal without pixel graphics:
// the 80×25 cells written whole, with the colours of the text screen. The
// Linux console (eighthBlocks false) gets the nearest CP437 block for each
// eighth block, and only its eight background colours.
#pragma once

#include <string>

#include "platform/graphics.h"
#include "platform/terminal/charset.h"
#include "platform/terminal/colour_map.h"

namespace zor::platform::terminal {

// What a terminal without eighth blocks shows for a character: ▁ as _ and
// the other lower blocks as ▄ or █ by height, ▔ as ─; other characters
// outside CP437 as '?'; CP437 characters as they are.
char32_t ConsoleGlyph(char32_t ch);

// A terminal whose character set is not UTF-8 gets every cell as its CP437
// character in that set (charset may be null: UTF-8).
void RenderTextView(const TextView& view, ColourMode mode, bool eighthBlocks, const TerminalCharset* charset,
                    std::string& out);

}  // namespace zor::platform::terminal
