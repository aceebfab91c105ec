#include "platform/terminal/kitty_image.h"

#include <zlib.h>

#include <vector>

#include "platform/shared_library.h"
#include "platform/terminal/colour_map.h"

namespace zor::platform::terminal {
namespace {

// zlib, opened with the first kitty image.
struct ZlibFunctions {
  decltype(&compressBound) bound = nullptr;
  decltype(&compress2) compress = nullptr;
};

// nullptr when the library or one of its functions is missing.
const ZlibFunctions* Zlib() {
  static const ZlibFunctions* const loaded = []() -> const ZlibFunctions* {
    static SharedLibrary library(kZlibSoname);
    static ZlibFunctions f;
    const bool ok = library.Bind(f.bound, "compressBound") && library.Bind(f.compress, "compress2");
    return ok ? &f : nullptr;
  }();
  return loaded;
}

// The protocol takes at most 4096 bytes of base64 per chunk.
constexpr std::size_t kChunk = 4096;

void AppendBase64(const unsigned char* data, std::size_t n, std::string& out) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    const unsigned v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  if (i < n) {
    const unsigned v = (data[i] << 16) | (i + 1 < n ? data[i + 1] << 8 : 0);
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < n ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
}

}  // namespace

bool AppendKittyImage(const Framebuffer& pixels, int columns, int rows, std::string& out) {
  const ZlibFunctions* zlib = Zlib();
  if (zlib == nullptr) return false;
  std::vector<unsigned char> rgb(pixels.size() * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const Rgb& c = kEgaPalette[pixels[i] & 15];
    rgb[3 * i] = c.r;
    rgb[3 * i + 1] = c.g;
    rgb[3 * i + 2] = c.b;
  }
  uLongf packedSize = zlib->bound(static_cast<uLong>(rgb.size()));
  std::vector<unsigned char> packed(packedSize);
  // Level 1: the chart is large flat areas, which even the fastest level packs well.
  if (zlib->compress(packed.data(), &packedSize, rgb.data(), static_cast<uLong>(rgb.size()), 1) != Z_OK) return false;
  std::string b64;
  b64.reserve((packedSize + 2) / 3 * 4);
  AppendBase64(packed.data(), packedSize, b64);

  out += "\x1b[H";
  for (std::size_t at = 0; at < b64.size() || at == 0; at += kChunk) {
    const bool last = at + kChunk >= b64.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=24,o=z,q=2,C=1,i=" + std::to_string(kKittyImageId) + ",s=" + std::to_string(kGraphicsWidth) +
             ",v=" + std::to_string(kGraphicsHeight) + ",c=" + std::to_string(columns) + ",r=" + std::to_string(rows) +
             ",";
    }
    out += last ? "m=0;" : "m=1;";
    out.append(b64, at, kChunk);
    out += "\x1b\\";
  }
  return true;
}

void AppendKittyDelete(std::string& out) {
  out += "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(kKittyImageId) + "\x1b\\";
}

bool ZlibLibraryLoads() { return Zlib() != nullptr; }

}  // namespace zor::platform::terminal
