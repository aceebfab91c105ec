// The framebuffer as a sixel image: scaled to width × height terminal
// pixels by nearest neighbour (so the 16 colours stay as they are, no
// blending), in sixel display mode, which puts the image at the top-left
// corner and never scrolls the screen.
#pragma once

#include <string>

#include "platform/graphics.h"

namespace zor::platform::terminal {

// False when the encoder fails (nothing is appended then).
bool AppendSixelImage(const Framebuffer& pixels, int width, int height, std::string& out);

}  // namespace zor::platform::terminal
