// Pictures of the 16 EGA colours as PNG files with a 16-colour palette, four
// bits a pixel, through Debian's libpng, which is opened with the first
// picture. The kitty graphics protocol takes them as they are (f=100).
#pragma once

#include <cstdint>
#include <string>

namespace zor::platform::terminal {

// libpng is opened by this name with the first picture; without it the
// kitty images are sent as 24-bit pixels instead.
inline constexpr const char* kPngSoname = "libpng16.so.16";

// The width × height pixels from `pixels` (colour numbers 0–15, rows
// `stride` bytes apart) as a PNG file in `png`. False, with `png` empty, when
// libpng is missing or fails.
bool EncodePalettePng(const std::uint8_t* pixels, int width, int height, int stride, std::string& png);

// Whether libpng and every function the encoder uses can be loaded.
bool PngLibraryLoads();

}  // namespace zor::platform::terminal
