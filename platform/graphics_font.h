// The 8×8 font of graphics text: one glyph per CP437 code, eight rows from
// the top, the leftmost pixel in the high bit. Made at build time from a
// console font of the system (see platform/font/).
#pragma once

#include <array>
#include <cstdint>

namespace zor::platform {

using Glyph8x8 = std::array<std::uint8_t, 8>;
extern const std::array<Glyph8x8, 256> kGraphicsFont;

}  // namespace zor::platform
