#include "platform/terminal/png_image.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <vector>

#include "platform/shared_library.h"
#include "platform/terminal/colour_map.h"

namespace zor::platform::terminal {
namespace {

// The part of libpng the encoder uses, opened with the first picture.
struct PngFunctions {
  decltype(&png_create_write_struct) createWrite = nullptr;
  decltype(&png_create_info_struct) createInfo = nullptr;
  decltype(&png_destroy_write_struct) destroyWrite = nullptr;
  decltype(&png_set_longjmp_fn) setLongjmp = nullptr;
  decltype(&png_longjmp) longjmpTo = nullptr;
  decltype(&png_get_io_ptr) ioPointer = nullptr;
  decltype(&png_set_write_fn) setWrite = nullptr;
  decltype(&png_set_IHDR) setHeader = nullptr;
  decltype(&png_set_PLTE) setPalette = nullptr;
  decltype(&png_set_filter) setFilter = nullptr;
  decltype(&png_set_compression_level) setLevel = nullptr;
  decltype(&png_write_info) writeInfo = nullptr;
  decltype(&png_write_row) writeRow = nullptr;
  decltype(&png_write_end) writeEnd = nullptr;
};

// nullptr when the library or one of its functions is missing.
const PngFunctions* Png() {
  static const PngFunctions* const loaded = []() -> const PngFunctions* {
    static SharedLibrary library(kPngSoname);
    static PngFunctions f;
    const bool ok = library.Bind(f.createWrite, "png_create_write_struct") &&
                    library.Bind(f.createInfo, "png_create_info_struct") &&
                    library.Bind(f.destroyWrite, "png_destroy_write_struct") &&
                    library.Bind(f.setLongjmp, "png_set_longjmp_fn") && library.Bind(f.longjmpTo, "png_longjmp") &&
                    library.Bind(f.ioPointer, "png_get_io_ptr") &&
                    library.Bind(f.setWrite, "png_set_write_fn") && library.Bind(f.setHeader, "png_set_IHDR") &&
                    library.Bind(f.setPalette, "png_set_PLTE") && library.Bind(f.setFilter, "png_set_filter") &&
                    library.Bind(f.setLevel, "png_set_compression_level") &&
                    library.Bind(f.writeInfo, "png_write_info") && library.Bind(f.writeRow, "png_write_row") &&
                    library.Bind(f.writeEnd, "png_write_end");
    return ok ? &f : nullptr;
  }();
  return loaded;
}

void Collect(png_structp png, png_bytep data, size_t length) {
  static_cast<std::string*>(Png()->ioPointer(png))->append(reinterpret_cast<const char*>(data), length);
}
void NoFlush(png_structp) {}
// libpng's own handler would print to the terminal the screen is drawn on:
// an error goes back to the setjmp of the encoder, a warning is dropped.
[[noreturn]] void OnError(png_structp png, png_const_charp) {
  Png()->longjmpTo(png, 1);
  std::abort();  // png_longjmp does not come back
}
void OnWarning(png_structp, png_const_charp) {}

// The rows packed two pixels to a byte, the left one in the high half.
std::vector<png_byte> PackedRows(const std::uint8_t* pixels, int width, int height, int stride) {
  const std::size_t rowBytes = static_cast<std::size_t>(width + 1) / 2;
  std::vector<png_byte> packed(rowBytes * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    png_byte* out = packed.data() + static_cast<std::size_t>(y) * rowBytes;
    for (int x = 0; x < width; ++x)
      out[x / 2] = static_cast<png_byte>(out[x / 2] | ((row[x] & 15) << (x % 2 == 0 ? 4 : 0)));
  }
  return packed;
}

// Everything libpng may leave by longjmp stays plain here: the C++ objects
// live in the caller.
bool Encode(const PngFunctions& f, const png_byte* rows, std::size_t rowBytes, int width, int height,
            const png_color* palette, std::string* png) {
  png_structp writer = f.createWrite(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (writer == nullptr) return false;
  png_infop info = f.createInfo(writer);
  if (info == nullptr) {
    f.destroyWrite(&writer, nullptr);
    return false;
  }
  if (setjmp(*f.setLongjmp(writer, std::longjmp, sizeof(std::jmp_buf))) != 0) {
    f.destroyWrite(&writer, &info);
    return false;
  }
  f.setWrite(writer, png, Collect, NoFlush);
  f.setHeader(writer, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
              PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  f.setPalette(writer, info, palette, 16);
  // Rows of a few flat colours: no filter packs them best, and the best
  // compression costs little on 112 KB.
  f.setFilter(writer, 0, PNG_FILTER_NONE);
  f.setLevel(writer, 9);
  f.writeInfo(writer, info);
  for (int y = 0; y < height; ++y) f.writeRow(writer, rows + static_cast<std::size_t>(y) * rowBytes);
  f.writeEnd(writer, nullptr);
  f.destroyWrite(&writer, &info);
  return true;
}

}  // namespace

bool EncodePalettePng(const std::uint8_t* pixels, int width, int height, int stride, std::string& png) {
  png.clear();
  if (width <= 0 || height <= 0 || stride < width) return false;
  const PngFunctions* f = Png();
  if (f == nullptr) return false;
  png_color palette[16];
  for (std::size_t i = 0; i < 16; ++i) palette[i] = {kEgaPalette[i].r, kEgaPalette[i].g, kEgaPalette[i].b};
  const std::vector<png_byte> rows = PackedRows(pixels, width, height, stride);
  if (!Encode(*f, rows.data(), static_cast<std::size_t>(width + 1) / 2, width, height, palette, &png)) {
    png.clear();
    return false;
  }
  return true;
}

bool PngLibraryLoads() { return Png() != nullptr; }

}  // namespace zor::platform::terminal
