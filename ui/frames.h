// Frames of windows and pull-down menus: the three frame styles and the CP437
// line glyphs they and the other framed screens are drawn with.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace zor::ui {

inline constexpr int kFrameBlank = 1;
inline constexpr int kFrameSingle = 2;
inline constexpr int kFrameDouble = 3;

namespace glyphs {
inline constexpr std::uint8_t kLightHorizontal = 196, kLightVertical = 179;
inline constexpr std::uint8_t kLightDownRight = 218, kLightDownLeft = 191, kLightUpRight = 192, kLightUpLeft = 217;
inline constexpr std::uint8_t kLightVerticalRight = 195, kLightVerticalLeft = 180;
inline constexpr std::uint8_t kDoubleHorizontal = 205, kDoubleVertical = 186;
inline constexpr std::uint8_t kDoubleDownRight = 201, kDoubleDownLeft = 187, kDoubleUpRight = 200, kDoubleUpLeft = 188;
// A light line meeting a double one.
inline constexpr std::uint8_t kLightVerticalDoubleRight = 198, kLightVerticalDoubleLeft = 181;
inline constexpr std::uint8_t kDoubleVerticalLightRight = 199, kDoubleVerticalLightLeft = 182;
}  // namespace glyphs

struct FrameGlyphs {
  std::uint8_t topLeft, topRight, bottomRight, bottomLeft, horizontal, vertical;
};

inline constexpr std::array<FrameGlyphs, 3> kFrameStyles = {{
    {' ', ' ', ' ', ' ', ' ', ' '},
    {glyphs::kLightDownRight, glyphs::kLightDownLeft, glyphs::kLightUpLeft, glyphs::kLightUpRight,
     glyphs::kLightHorizontal, glyphs::kLightVertical},
    {glyphs::kDoubleDownRight, glyphs::kDoubleDownLeft, glyphs::kDoubleUpLeft, glyphs::kDoubleUpRight,
     glyphs::kDoubleHorizontal, glyphs::kDoubleVertical},
}};

// The glyphs of a frame style (clamped to 1..3).
constexpr const FrameGlyphs& FrameGlyphsOf(int style) {
  return kFrameStyles[static_cast<std::size_t>(std::clamp(style, kFrameBlank, kFrameDouble) - kFrameBlank)];
}

}  // namespace zor::ui
