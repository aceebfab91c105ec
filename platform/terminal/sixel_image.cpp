/*
 * Scales the framebuffer's colour indices to the wanted size and has libsixel encode them with the
 * EGA palette. The encoder delivers its output in pieces to a callback, which gathers them in a
 * local string. The caller's string is extended only once encoding has succeeded, so a failure
 * leaves it unchanged.
 */
#include "platform/terminal/sixel_image.h"

#include <sixel.h>

#include <array>
#include <vector>

#include "platform/terminal/colour_map.h"

namespace zor::platform::terminal {
namespace {

int Collect(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<std::size_t>(size));
  return 0;
}

}  // namespace

bool AppendSixelImage(const Framebuffer& pixels, int width, int height, std::string& out) {
  // Empty sizes are refused before the divisions below, and the upper limit bounds the buffer.
  if (width <= 0 || height <= 0 || width > 8 * kGraphicsWidth || height > 8 * kGraphicsHeight) return false;
  std::vector<unsigned char> scaled(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  std::vector<int> sourceX(static_cast<std::size_t>(width));
  // The source column for each target column is worked out once and reused for every row. At
  // double width, targets 0 and 1 both take column 0, and 2 and 3 take column 1.
  for (int x = 0; x < width; ++x) sourceX[static_cast<std::size_t>(x)] = x * kGraphicsWidth / width;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y * kGraphicsHeight / height) * kGraphicsWidth;
    unsigned char* target = scaled.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) target[x] = row[sourceX[static_cast<std::size_t>(x)]];
  }
  std::array<unsigned char, 3 * kGraphicsColours> palette{};
  for (int i = 0; i < kGraphicsColours; ++i) {
    palette[static_cast<std::size_t>(3 * i)] = kEgaPalette[static_cast<std::size_t>(i)].r;
    palette[static_cast<std::size_t>(3 * i + 1)] = kEgaPalette[static_cast<std::size_t>(i)].g;
    palette[static_cast<std::size_t>(3 * i + 2)] = kEgaPalette[static_cast<std::size_t>(i)].b;
  }

  std::string image;
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  // If the first call fails, the second is skipped and dither stays null, hence the separate null
  // checks before the releases.
  bool ok = SIXEL_SUCCEEDED(sixel_output_new(&output, &Collect, &image, nullptr)) &&
            SIXEL_SUCCEEDED(sixel_dither_new(&dither, kGraphicsColours, nullptr));
  if (ok) {
    sixel_output_set_encode_policy(output, SIXEL_ENCODEPOLICY_SIZE);
    sixel_dither_set_palette(dither, palette.data());
    // One byte per pixel, an index into the palette set above.
    sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
    ok = SIXEL_SUCCEEDED(sixel_encode(scaled.data(), width, height, 8, dither, output));
  }
  if (dither != nullptr) sixel_dither_unref(dither);
  if (output != nullptr) sixel_output_unref(output);
  if (!ok) return false;
  out += "\x1b[?80h";  // display mode: top-left corner, no scrolling
  out += image;
  out += "\x1b[?80l";
  return true;
}

}  // namespace zor::platform::terminal
