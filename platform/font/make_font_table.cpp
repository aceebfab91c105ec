// Build step: turns a PSF console font with a Unicode table (8 pixels wide,
// 8 rows high, gzip-compressed as Debian ships it) into the CP437-indexed
// glyph table of graphics text. Each CP437 code takes the glyph of its
// Unicode character; a code the font lacks gets a plain box.
//
//   make_font_table <font.psf.gz> <output.cpp>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

bool ReadGzip(const char* path, std::vector<std::uint8_t>& bytes) {
  gzFile f = gzopen(path, "rb");
  if (f == nullptr) return false;
  std::uint8_t buf[16384];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  const bool ok = n == 0;
  gzclose(f);
  return ok;
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "make_font_table: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: make_font_table <font.psf.gz> <output.cpp>");
  std::vector<std::uint8_t> psf;
  if (!ReadGzip(argv[1], psf)) return Fail(std::string("cannot read ") + argv[1]);
  // PSF version 1: 36 04, mode, height; 256 or 512 glyphs of one byte a row.
  if (psf.size() < 4 || psf[0] != 0x36 || psf[1] != 0x04) return Fail("not a PSF1 font");
  const int mode = psf[2];
  const int height = psf[3];
  const std::size_t glyphs = (mode & 1) ? 512 : 256;
  if (height != 8) return Fail("the font is not 8 rows high");
  if ((mode & 2) == 0) return Fail("the font has no Unicode table");
  const std::size_t tableAt = 4 + glyphs * static_cast<std::size_t>(height);
  if (psf.size() < tableAt) return Fail("the font is cut short");

  // Unicode table: per glyph, 16-bit code points up to FFFF; FFFE starts
  // sequences of combining characters, which are not single characters.
  std::map<char32_t, std::size_t> glyphOf;
  std::size_t pos = tableAt;
  for (std::size_t g = 0; g < glyphs; ++g) {
    bool inSequence = false;
    for (;;) {
      if (pos + 2 > psf.size()) return Fail("the Unicode table is cut short");
      const unsigned cp = psf[pos] | (psf[pos + 1] << 8);
      pos += 2;
      if (cp == 0xFFFF) break;
      if (cp == 0xFFFE) inSequence = true;
      else if (!inSequence) glyphOf.emplace(static_cast<char32_t>(cp), g);
    }
  }

  std::ofstream out(argv[2], std::ios::binary);
  out << "// Made by make_font_table from " << argv[1] << "; do not edit.\n"
      << "#include \"platform/graphics_font.h\"\n\n"
      << "namespace zor::platform {\n\n"
      << "const std::array<Glyph8x8, 256> kGraphicsFont = {{\n";
  int boxes = 0;
  for (int code = 0; code < 256; ++code) {
    std::array<std::uint8_t, 8> rows{};
    const char32_t cp = zor::platform::kCp437Unicode[static_cast<std::size_t>(code)];
    const auto found = glyphOf.find(cp);
    if (found != glyphOf.end()) {
      for (int r = 0; r < 8; ++r) rows[static_cast<std::size_t>(r)] = psf[4 + found->second * 8 + static_cast<std::size_t>(r)];
    } else {
      // A plain box: a frame one pixel inside the cell.
      ++boxes;
      rows = {0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00};
    }
    out << "    {{";
    for (int r = 0; r < 8; ++r) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", rows[static_cast<std::size_t>(r)]);
      out << hex << (r < 7 ? ", " : "");
    }
    out << "}},  // " << code << "\n";
  }
  out << "}};\n\n}  // namespace zor::platform\n";
  if (!out) return Fail(std::string("cannot write ") + argv[2]);
  std::printf("make_font_table: %d of 256 codes drawn as a box\n", boxes);
  return 0;
}
