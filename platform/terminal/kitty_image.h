// The framebuffer in the kitty graphics protocol: a PNG file of the 16 EGA
// colours (24-bit pixels, zlib-compressed, where libpng is missing), base64
// in chunks, placed at the top-left cell and scaled over columns × rows
// cells, with every answer suppressed. A small change (the pressed look of a
// button) goes as a second, small image over the cells it covers.
#pragma once

#include <string>

#include "platform/graphics.h"

namespace zor::platform::terminal {

inline constexpr int kKittyImageId = 4001;
// The small image over the cells that changed since the whole image was sent.
inline constexpr int kKittyPatchId = 4002;

// zlib is opened by this name with the first image that libpng cannot make;
// without both the chart is drawn in text.
inline constexpr const char* kZlibSoname = "libz.so.1";

// Appends the escape sequences that show the whole image (replacing an
// earlier one with the same id). False (nothing appended) when neither
// libpng nor zlib can encode it.
bool AppendKittyImage(const Framebuffer& pixels, int columns, int rows, std::string& out);
// Whether zlib and every function the fallback uses can be loaded.
bool ZlibLibraryLoads();
// Appends what deletes both images and frees their data.
void AppendKittyDelete(std::string& out);

// What the terminal shows of our images: the whole image last sent and,
// over it, a patch of the cells that differ from it.
class KittyScreen {
 public:
  // Appends what brings the terminal's picture to `pixels` over
  // columns × rows cells: a patch when the cells that differ from the whole
  // image are few (none: the patch is taken away), else the whole image.
  // False (nothing appended) when the pictures cannot be encoded.
  bool Append(const Framebuffer& pixels, int columns, int rows, std::string& out);
  // The terminal shows nothing of ours any more (left, resized, replaced):
  // the next Append sends the whole image.
  void Forget() { haveWhole_ = false; }

 private:
  Framebuffer whole_{};
  bool haveWhole_ = false;
  bool patchShown_ = false;
  int columns_ = 0, rows_ = 0;
};

}  // namespace zor::platform::terminal
