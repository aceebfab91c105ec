// The framebuffer in the kitty graphics protocol: 24-bit pixels in the EGA
// palette, zlib-compressed, base64 in chunks, placed at the top-left cell
// and scaled over columns × rows cells, with every answer suppressed.
#pragma once

#include <string>

#include "platform/graphics.h"

namespace zor::platform::terminal {

inline constexpr int kKittyImageId = 4001;

// zlib is opened by this name with the first image; without it the chart is
// drawn in text.
inline constexpr const char* kZlibSoname = "libz.so.1";

// Appends the escape sequences that show the image (replacing an earlier
// one with the same id). False (nothing appended) when zlib is missing or
// fails.
bool AppendKittyImage(const Framebuffer& pixels, int columns, int rows, std::string& out);
// Whether zlib and every function the image uses can be loaded.
bool ZlibLibraryLoads();
// Appends what deletes the image and frees its data.
void AppendKittyDelete(std::string& out);

}  // namespace zor::platform::terminal
