// The scanner that takes the terminal's answers to the graphics query out of
// the input: any bytes, cut into pieces anywhere. What it hands on is the
// input without some of its bytes, in order; nothing stays held after a
// flush; and a short input gives the same whether it comes whole or in pieces.
//
// Input: chunks of one length byte (0–31) and that many bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/terminal/graphics_replies.h"

using zor::platform::terminal::GraphicsReplies;
using zor::platform::terminal::ReplyScanner;

namespace {

bool IsSubsequence(const std::string& part, const std::string& whole) {
  std::size_t at = 0;
  for (const char c : whole)
    if (at < part.size() && part[at] == c) ++at;
  return at == part.size();
}

bool Same(const GraphicsReplies& a, const GraphicsReplies& b) {
  return a.kitty == b.kitty && a.deviceAttributes == b.deviceAttributes && a.sixel == b.sixel &&
         a.cellWidth == b.cellWidth && a.cellHeight == b.cellHeight && a.pixelMouse == b.pixelMouse;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zor::fuzz::Input in(data, size);
  ReplyScanner pieces;
  std::string input, passed;
  while (!in.Empty()) {
    const std::string_view piece = in.Take(in.Byte() % 32);
    input += piece;
    pieces.Feed(piece, passed);
  }
  pieces.Flush(passed);
  if (pieces.Holding()) std::abort();
  if (!IsSubsequence(passed, input)) std::abort();
  const GraphicsReplies& r = pieces.Replies();
  if (r.cellWidth < 0 || r.cellWidth >= 1000 || r.cellHeight < 0 || r.cellHeight >= 1000) std::abort();
  if ((r.cellWidth == 0) != (r.cellHeight == 0)) std::abort();

  // Shorter than any reply the scanner gives up waiting for: where the
  // pieces were cut makes no difference.
  if (input.size() <= 64) {
    ReplyScanner whole;
    std::string passedWhole;
    whole.Feed(input, passedWhole);
    whole.Flush(passedWhole);
    if (passedWhole != passed || !Same(whole.Replies(), r)) std::abort();
  }
  return 0;
}
