#include "platform/terminal/sixel_image.h"

#include <sixel.h>

#include <array>
#include <vector>

#include "platform/shared_library.h"
#include "platform/terminal/colour_map.h"

namespace zor::platform::terminal {
namespace {

// The part of libsixel the encoder uses, opened with the first sixel image.
struct SixelFunctions {
  decltype(&sixel_output_new) outputNew = nullptr;
  decltype(&sixel_output_set_encode_policy) setEncodePolicy = nullptr;
  decltype(&sixel_output_unref) outputUnref = nullptr;
  decltype(&sixel_dither_new) ditherNew = nullptr;
  decltype(&sixel_dither_set_palette) setPalette = nullptr;
  decltype(&sixel_dither_set_pixelformat) setPixelFormat = nullptr;
  decltype(&sixel_dither_unref) ditherUnref = nullptr;
  decltype(&sixel_encode) encode = nullptr;
};

// nullptr when the library or one of its functions is missing.
const SixelFunctions* Sixel() {
  static const SixelFunctions* const loaded = []() -> const SixelFunctions* {
    static SharedLibrary library(kSixelSoname);
    static SixelFunctions f;
    const bool ok = library.Bind(f.outputNew, "sixel_output_new") &&
                    library.Bind(f.setEncodePolicy, "sixel_output_set_encode_policy") &&
                    library.Bind(f.outputUnref, "sixel_output_unref") && library.Bind(f.ditherNew, "sixel_dither_new") &&
                    library.Bind(f.setPalette, "sixel_dither_set_palette") &&
                    library.Bind(f.setPixelFormat, "sixel_dither_set_pixelformat") &&
                    library.Bind(f.ditherUnref, "sixel_dither_unref") && library.Bind(f.encode, "sixel_encode");
    return ok ? &f : nullptr;
  }();
  return loaded;
}

int Collect(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<std::size_t>(size));
  return 0;
}

}  // namespace

bool AppendSixelImage(const Framebuffer& pixels, int width, int height, std::string& out) {
  if (width <= 0 || height <= 0 || width > 8 * kGraphicsWidth || height > 8 * kGraphicsHeight) return false;
  const SixelFunctions* sixel = Sixel();
  if (sixel == nullptr) return false;
  std::vector<unsigned char> scaled(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  std::vector<int> sourceX(static_cast<std::size_t>(width));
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
  bool ok = SIXEL_SUCCEEDED(sixel->outputNew(&output, &Collect, &image, nullptr)) &&
            SIXEL_SUCCEEDED(sixel->ditherNew(&dither, kGraphicsColours, nullptr));
  if (ok) {
    sixel->setEncodePolicy(output, SIXEL_ENCODEPOLICY_SIZE);
    sixel->setPalette(dither, palette.data());
    sixel->setPixelFormat(dither, SIXEL_PIXELFORMAT_PAL8);
    ok = SIXEL_SUCCEEDED(sixel->encode(scaled.data(), width, height, 8, dither, output));
  }
  if (dither != nullptr) sixel->ditherUnref(dither);
  if (output != nullptr) sixel->outputUnref(output);
  if (!ok) return false;
  out += "\x1b[?80h";  // display mode: top-left corner, no scrolling
  out += image;
  out += "\x1b[?80l";
  return true;
}

bool SixelLibraryLoads() { return Sixel() != nullptr; }

}  // namespace zor::platform::terminal
