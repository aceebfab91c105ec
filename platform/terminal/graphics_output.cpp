#include "platform/terminal/graphics_output.h"

#include <algorithm>
#include <string_view>

#include "platform/terminal/kitty_image.h"
#include "platform/terminal/sixel_image.h"
#include "platform/terminal/text_view_renderer.h"

namespace zor::platform::terminal {

CellSize ResolveCellSize(const GraphicsReplies& replies, int windowPixelWidth, int windowPixelHeight, int columns,
                         int rows) {
  if (replies.cellWidth > 0 && replies.cellHeight > 0) return {replies.cellWidth, replies.cellHeight};
  if (windowPixelWidth > 0 && windowPixelHeight > 0 && columns > 0 && rows > 0)
    return {windowPixelWidth / columns, windowPixelHeight / rows};
  return kDefaultCellSize;
}

int SixelHeight(CellSize cell, int terminalRows) {
  const int full = cell.height * kViewRows;
  // With 10×20 cells the full height is 500, but 24 * 20 + 6 = 486 in a terminal of 25 rows. The
  // minimum matters for cells less than 6 pixels high.
  return terminalRows > kViewRows ? full : std::min(full, (kViewRows - 1) * cell.height + 6);
}

GraphicsOutput ChooseGraphicsOutput(const GraphicsReplies& replies, CellSize cell, int terminalRows) {
  if (cell.width * kViewColumns < kGraphicsWidth) return GraphicsOutput::kText;
  // Kitty is tried first and may use the full height. Cells of 8×14 give exactly 640×350, enough
  // for kitty, while sixel in 25 rows gets only 342 and falls to text.
  if (replies.kitty && cell.height * kViewRows >= kGraphicsHeight) return GraphicsOutput::kKitty;
  if (replies.sixel && SixelHeight(cell, terminalRows) >= kGraphicsHeight) return GraphicsOutput::kSixel;
  return GraphicsOutput::kText;
}

int ImageHeight(GraphicsOutput output, CellSize cell, int terminalRows) {
  return output == GraphicsOutput::kSixel ? SixelHeight(cell, terminalRows) : cell.height * kViewRows;
}

void AppendGraphicsFrame(GraphicsOutput output, const Framebuffer& pixels, const TextView& view, CellSize cell,
                         int terminalRows, ColourMode mode, bool eighthBlocks, const TerminalCharset* charset,
                         std::string& out) {
  switch (output) {
    case GraphicsOutput::kKitty:
      if (!AppendKittyImage(pixels, kViewColumns, kViewRows, out))
        RenderTextView(view, mode, eighthBlocks, charset, out);
      return;
    case GraphicsOutput::kSixel: {
      const int height = SixelHeight(cell, terminalRows);
      if (height < cell.height * kViewRows) {
        // The strip below the image in the chart's light grey.
        out += "\x1b[0;";
        AppendBackgroundParams(out, 7, mode);
        out += "m\x1b[" + std::to_string(kViewRows) + ";1H\x1b[" + std::to_string(kViewColumns) + "X\x1b[0m";
      }
      if (AppendSixelImage(pixels, cell.width * kViewColumns, height, out)) return;
      [[fallthrough]];
    }
    case GraphicsOutput::kText:
      RenderTextView(view, mode, eighthBlocks, charset, out);
      return;
  }
}

bool TerminalHasEighthBlocks(const char* term) {
  if (term == nullptr) return true;
  const std::string_view t(term);
  // Names with a suffix, such as linux-16color, count as the console too.
  return !(t == "linux" || t.substr(0, 6) == "linux-");
}

}  // namespace zor::platform::terminal
