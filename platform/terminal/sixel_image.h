// The framebuffer as a sixel image: scaled to width × height terminal
// pixels by nearest neighbour (so the 16 colours stay as they are, no
// blending), in sixel display mode, which puts the image at the top-left
// corner and never scrolls the screen.
#pragma once

#include <string>

#include "platform/graphics.h"

namespace zor::platform::terminal {

// libsixel is opened by this name with the first image; without it the
// chart is drawn in text.
inline constexpr const char* kSixelSoname = "libsixel.so.1";

// False when the encoder fails or libsixel is missing (nothing is appended
// then).
bool AppendSixelImage(const Framebuffer& pixels, int width, int height, std::string& out);

// Whether libsixel and every function the encoder uses can be loaded.
bool SixelLibraryLoads();

}  // namespace zor::platform::terminal
