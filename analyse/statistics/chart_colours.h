// The colours of the chart screen (the 16 colours of the EGA palette).
#pragma once

namespace zor::statistics {

inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kRed = 4;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightRed = 12;
inline constexpr int kWhite = 15;

// The text view's own choices: the page, the button faces, their hot keys
// and shadows.
inline constexpr int kPage = kLightGrey;
inline constexpr int kButtonFace = kWhite;
inline constexpr int kHotKey = kRed;
inline constexpr int kShadow = kDarkGrey;

}  // namespace zor::statistics
