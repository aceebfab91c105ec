#include "platform/terminal/kitty_image.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "platform/shared_library.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/png_image.h"

namespace zor::platform::terminal {
namespace {

// zlib, opened with the first image that is not sent as PNG.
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
// A patch may cover at most this share of the cells; a larger change goes as
// the whole image, which is hardly longer.
constexpr int kPatchShare = 4;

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
  // One or two bytes are left over and are padded to four characters: the single byte FF becomes
  // "/w==".
  if (i < n) {
    const unsigned v = (data[i] << 16) | (i + 1 < n ? data[i + 1] << 8 : 0);
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < n ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
}

// A rectangle of the framebuffer, in pixels.
struct Area {
  int x = 0, y = 0, width = 0, height = 0;
};

// The pixels of the area as the image data of the protocol, with the keys
// that say how it is encoded: PNG, or 24-bit pixels packed with zlib.
bool Encode(const Framebuffer& pixels, const Area& a, std::string& keys, std::string& data) {
  const std::uint8_t* first = pixels.data() + static_cast<std::size_t>(a.y) * kGraphicsWidth + a.x;
  if (EncodePalettePng(first, a.width, a.height, kGraphicsWidth, data)) {
    keys = "f=100,";
    return true;
  }
  std::vector<unsigned char> rgb(static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height) * 3);
  std::size_t i = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const Rgb& c = kEgaPalette[first[static_cast<std::size_t>(y) * kGraphicsWidth + x] & 15];
      rgb[i++] = c.r;
      rgb[i++] = c.g;
      rgb[i++] = c.b;
    }
  const ZlibFunctions* zlib = Zlib();
  if (zlib == nullptr) return false;
  uLongf packedSize = zlib->bound(static_cast<uLong>(rgb.size()));
  std::vector<unsigned char> packed(packedSize);
  // Level 1: the chart is large flat areas, which even the fastest level packs well.
  if (zlib->compress(packed.data(), &packedSize, rgb.data(), static_cast<uLong>(rgb.size()), 1) != Z_OK) return false;
  data.assign(reinterpret_cast<const char*>(packed.data()), packedSize);
  keys = "f=24,o=z,s=" + std::to_string(a.width) + ",v=" + std::to_string(a.height) + ",";
  return true;
}

// The image of the area, with its id and placement keys, at the cursor.
bool AppendImage(const Framebuffer& pixels, const Area& a, int id, const std::string& placement, std::string& out) {
  std::string keys, data;
  if (!Encode(pixels, a, keys, data)) return false;
  std::string b64;
  b64.reserve((data.size() + 2) / 3 * 4);
  AppendBase64(reinterpret_cast<const unsigned char*>(data.data()), data.size(), b64);
  for (std::size_t at = 0; at < b64.size() || at == 0; at += kChunk) {
    const bool last = at + kChunk >= b64.size();
    out += "\x1b_G";
    if (at == 0) out += "a=T," + keys + "q=2,C=1,i=" + std::to_string(id) + "," + placement + ",";
    out += last ? "m=0;" : "m=1;";
    out.append(b64, at, kChunk);
    out += "\x1b\\";
  }
  return true;
}

void AppendDelete(int id, std::string& out) { out += "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(id) + "\x1b\\"; }

}  // namespace

bool AppendKittyImage(const Framebuffer& pixels, int columns, int rows, std::string& out) {
  std::string image = "\x1b[H";
  if (!AppendImage(pixels, {0, 0, kGraphicsWidth, kGraphicsHeight}, kKittyImageId,
                   "c=" + std::to_string(columns) + ",r=" + std::to_string(rows), image))
    return false;
  out += image;
  return true;
}

void AppendKittyDelete(std::string& out) {
  AppendDelete(kKittyImageId, out);
  AppendDelete(kKittyPatchId, out);
}

bool KittyScreen::Append(const Framebuffer& pixels, int columns, int rows, std::string& out) {
  if (!haveWhole_ || columns != columns_ || rows != rows_ || columns <= 0 || rows <= 0) {
    std::string image;
    if (!AppendKittyImage(pixels, columns, rows, image)) return false;
    if (patchShown_) AppendDelete(kKittyPatchId, out);
    out += image;
    whole_ = pixels;
    haveWhole_ = true;
    patchShown_ = false;
    columns_ = columns;
    rows_ = rows;
    return true;
  }
  // The cells (of the framebuffer: 640 / columns × 350 / rows pixels each,
  // rounded out) that hold a pixel unlike the whole image's.
  int firstCol = columns, lastCol = -1, firstRow = rows, lastRow = -1;
  for (int y = 0; y < kGraphicsHeight; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * kGraphicsWidth;
    const auto* a = pixels.data() + at;
    const auto* b = whole_.data() + at;
    if (std::equal(a, a + kGraphicsWidth, b)) continue;
    int left = 0, right = kGraphicsWidth - 1;
    while (a[left] == b[left]) ++left;
    while (a[right] == b[right]) --right;
    firstCol = std::min(firstCol, left * columns / kGraphicsWidth);
    lastCol = std::max(lastCol, right * columns / kGraphicsWidth);
    firstRow = std::min(firstRow, y * rows / kGraphicsHeight);
    lastRow = std::max(lastRow, y * rows / kGraphicsHeight);
  }
  if (lastCol < 0) {
    // Back to the whole image as it was sent: the patch goes.
    if (patchShown_) AppendDelete(kKittyPatchId, out);
    patchShown_ = false;
    return true;
  }
  const int patchColumns = lastCol - firstCol + 1, patchRows = lastRow - firstRow + 1;
  if (patchColumns * patchRows * kPatchShare > columns * rows) {
    haveWhole_ = false;
    return Append(pixels, columns, rows, out);
  }
  // Cell edges in framebuffer pixels, as the whole image is scaled.
  const auto edgeX = [&](int col) { return (col * kGraphicsWidth + columns - 1) / columns; };
  const auto edgeY = [&](int row) { return (row * kGraphicsHeight + rows - 1) / rows; };
  const Area area{edgeX(firstCol), edgeY(firstRow), edgeX(lastCol + 1) - edgeX(firstCol),
                  edgeY(lastRow + 1) - edgeY(firstRow)};
  std::string patch = "\x1b[" + std::to_string(firstRow + 1) + ";" + std::to_string(firstCol + 1) + "H";
  if (!AppendImage(pixels, area, kKittyPatchId,
                   "c=" + std::to_string(patchColumns) + ",r=" + std::to_string(patchRows) + ",z=1", patch))
    return false;
  out += patch;
  patchShown_ = true;
  return true;
}

bool ZlibLibraryLoads() { return Zlib() != nullptr; }

}  // namespace zor::platform::terminal
