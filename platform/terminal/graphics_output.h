// How the terminal shows the graphics screen, chosen from its answers to the
// graphics query: kitty's protocol, sixel, or the text view in cells. Pixel
// output needs the 80×25 cells to hold at least 640×350 pixels; below that
// the 8×8 texts could not be read and the text view is shown instead.
#pragma once

#include <string>

#include "platform/graphics.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/charset.h"
#include "platform/terminal/graphics_replies.h"

namespace zor::platform::terminal {

enum class GraphicsOutput { kKitty, kSixel, kText };

struct CellSize {
  int width = 0;
  int height = 0;
};

// Cell size in pixels when the terminal does not say: the VT340's.
inline constexpr CellSize kDefaultCellSize{10, 20};

// The cell size from the terminal's answer, else from the window's pixel
// size over its cells (0 where the kernel does not know it), else the default.
CellSize ResolveCellSize(const GraphicsReplies& replies, int windowPixelWidth, int windowPixelHeight, int columns,
                         int rows);

// The height of a sixel image over the cell area. xterm in display mode
// draws no band that starts below the first band of the last text row, so
// in a terminal of exactly 25 rows only 24 rows and 6 pixels can be covered;
// the image is scaled to that height there.
int SixelHeight(CellSize cell, int terminalRows);

GraphicsOutput ChooseGraphicsOutput(const GraphicsReplies& replies, CellSize cell, int terminalRows);

// The terminal pixels that the image covers (for pixel mouse reports).
int ImageHeight(GraphicsOutput output, CellSize cell, int terminalRows);

// Appends what shows the graphics screen (framebuffer or text view) with
// this output. Sixel falls back to the text view if its encoder fails.
void AppendGraphicsFrame(GraphicsOutput output, const Framebuffer& pixels, const TextView& view, CellSize cell,
                         int terminalRows, ColourMode mode, bool eighthBlocks, const TerminalCharset* charset,
                         std::string& out);

// The Linux console's font has no eighth blocks.
bool TerminalHasEighthBlocks(const char* term);

}  // namespace zor::platform::terminal
