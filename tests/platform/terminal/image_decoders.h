// Decoders of the terminal image formats for the tests, written from the
// formats' descriptions: they turn our output back into pixels.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zor::platform::terminal::testing {

// Signed integers rather than bytes, so that DecodeSixel can mark unpainted pixels with -1.
struct Rgb8 {
  int r = 0, g = 0, b = 0;
};

// What both decoders return. Pixels are stored row by row, and ok turns true only at the very end,
// so a caller must check it before using the rest.
struct DecodedImage {
  int width = 0, height = 0;
  std::vector<Rgb8> pixels;
  std::map<std::string, std::string> keys;  // kitty: the first chunk's control keys
  std::size_t chunks = 0;
  // Counted in base64 characters as sent, before decoding, because the protocol's limit applies to
  // those.
  std::size_t largestChunk = 0;
  bool ok = false;
  // No range check: x and y must lie within width and height.
  const Rgb8& At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Each character adds 6 bits to acc, and a byte leaves as soon as 8 are there. For "TW" the values
// 19 and 22 make 1238 in 12 bits; shifted right by 4 that is 77, the letter M, with 4 bits kept
// for the next byte.
inline std::string Base64Decode(std::string_view s) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  unsigned acc = 0;
  int bits = 0;
  for (char c : s) {
    const int v = value(c);
    // Skips the padding sign and anything else outside the alphabet. Bits left over at the end are
    // dropped.
    if (v < 0) continue;
    // Old bits run out at the top of the unsigned value, which is harmless as they have been
    // written already.
    acc = (acc << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  return out;
}

inline std::uint32_t BigEndian32(std::string_view s, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

// A PNG file: its chunks with their CRCs, a palette image of 1, 2, 4 or 8 bits
// or an RGB image of 8 bits, not interlaced, the rows unfiltered by each
// row's filter type. bitDepth and paletteSize tell what the file holds.
struct DecodedPng {
  int width = 0, height = 0, bitDepth = 0, colourType = -1;
  std::size_t paletteSize = 0;
  std::vector<Rgb8> pixels;
  bool ok = false;
};

inline DecodedPng DecodePng(std::string_view png) {
  DecodedPng out;
  if (png.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) return out;
  std::vector<Rgb8> palette;
  std::string idat;
  bool ended = false;
  for (std::size_t at = 8; at + 12 <= png.size() && !ended;) {
    const std::uint32_t length = BigEndian32(png, at);
    if (at + 12 + length > png.size()) return out;
    const std::string_view type = png.substr(at + 4, 4);
    const std::string_view data = png.substr(at + 8, length);
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4);
    if (crc != BigEndian32(png, at + 8 + length)) return out;
    if (type == "IHDR" && length == 13) {
      out.width = static_cast<int>(BigEndian32(data, 0));
      out.height = static_cast<int>(BigEndian32(data, 4));
      out.bitDepth = static_cast<unsigned char>(data[8]);
      out.colourType = static_cast<unsigned char>(data[9]);
      if (data[12] != 0) return out;  // interlaced
    } else if (type == "PLTE") {
      for (std::size_t i = 0; i + 3 <= data.size(); i += 3)
        palette.push_back({static_cast<unsigned char>(data[i]), static_cast<unsigned char>(data[i + 1]),
                           static_cast<unsigned char>(data[i + 2])});
    } else if (type == "IDAT") {
      idat.append(data);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + length;
  }
  out.paletteSize = palette.size();
  const bool indexed = out.colourType == 3;
  if (!ended || out.width <= 0 || out.height <= 0 || !(indexed || (out.colourType == 2 && out.bitDepth == 8))) return out;
  const int bitsPerPixel = indexed ? out.bitDepth : 24;
  const std::size_t rowBytes = (static_cast<std::size_t>(out.width) * bitsPerPixel + 7) / 8;
  const std::size_t bpp = std::max<std::size_t>(1, static_cast<std::size_t>(bitsPerPixel) / 8);
  std::vector<unsigned char> raw((rowBytes + 1) * static_cast<std::size_t>(out.height));
  uLongf size = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), static_cast<uLong>(idat.size())) != Z_OK ||
      size != raw.size())
    return out;
  std::vector<unsigned char> previous(rowBytes, 0), row(rowBytes);
  for (int y = 0; y < out.height; ++y) {
    const unsigned char* line = raw.data() + static_cast<std::size_t>(y) * (rowBytes + 1);
    const int filter = line[0];
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const int a = i >= bpp ? row[i - bpp] : 0, b = previous[i], c = i >= bpp ? previous[i - bpp] : 0;
      int predictor = 0;
      if (filter == 1) predictor = a;
      else if (filter == 2) predictor = b;
      else if (filter == 3) predictor = (a + b) / 2;
      else if (filter == 4) {
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter != 0) return out;
      row[i] = static_cast<unsigned char>(line[1 + i] + predictor);
    }
    for (int x = 0; x < out.width; ++x) {
      if (!indexed) {
        const std::size_t i = static_cast<std::size_t>(x) * 3;
        out.pixels.push_back({row[i], row[i + 1], row[i + 2]});
        continue;
      }
      const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(out.bitDepth);
      const int value = (row[bit / 8] >> (8 - out.bitDepth - static_cast<int>(bit % 8))) & ((1 << out.bitDepth) - 1);
      if (static_cast<std::size_t>(value) >= palette.size()) return out;
      out.pixels.push_back(palette[static_cast<std::size_t>(value)]);
    }
    previous = row;
  }
  out.ok = true;
  return out;
}

// The first kitty image in the bytes (of the given id, if one is given):
// APC G chunks up to the one with m=0; PNG (f=100) or 24-bit pixels packed
// with zlib (f=24, o=z). `at` is where it starts in the bytes.
struct DecodedKitty : DecodedImage {
  std::size_t at = std::string_view::npos;
  std::size_t bytes = 0;  // of the whole image, from its first chunk to the end of its last
};

inline DecodedKitty DecodeKitty(std::string_view bytes, std::string_view id = {}) {
  DecodedKitty img;
  std::string payload;
  std::size_t at = 0;
  for (;;) {
    const std::size_t start = bytes.find("\x1b_G", at);
    if (start == std::string_view::npos) return img;
    const std::size_t end = bytes.find("\x1b\\", start);
    if (end == std::string_view::npos) return img;
    const std::string_view body = bytes.substr(start + 3, end - start - 3);
    at = end + 2;
    const std::size_t semi = body.find(';');
    const std::string_view control = body.substr(0, semi);
    std::map<std::string, std::string> keys;
    for (std::size_t p = 0; p < control.size();) {
      const std::size_t comma = control.find(',', p);
      const std::string_view kv = control.substr(p, comma == std::string_view::npos ? std::string_view::npos : comma - p);
      const std::size_t eq = kv.find('=');
      if (eq != std::string_view::npos) keys[std::string(kv.substr(0, eq))] = std::string(kv.substr(eq + 1));
      if (comma == std::string_view::npos) break;
      p = comma + 1;
    }
    if (img.chunks == 0) {
      if (keys.count("a") && keys["a"] != "T") continue;  // a deletion or query
      if (!id.empty() && keys["i"] != id) continue;
      img.keys = keys;
      img.at = start;
    }
    ++img.chunks;
    const std::string_view data = semi == std::string_view::npos ? std::string_view{} : body.substr(semi + 1);
    img.largestChunk = std::max(img.largestChunk, data.size());
    payload.append(data);
    if (keys["m"] == "0") break;
  }
  img.bytes = at - img.at;
  const std::string packed = Base64Decode(payload);
  if (img.keys["f"] == "100") {
    const DecodedPng png = DecodePng(packed);
    if (!png.ok) return img;
    img.width = png.width;
    img.height = png.height;
    img.pixels = png.pixels;
    img.ok = true;
    return img;
  }
  img.width = std::stoi(img.keys["s"]);
  img.height = std::stoi(img.keys["v"]);
  std::vector<unsigned char> raw(static_cast<std::size_t>(img.width * img.height * 3));
  uLongf size = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size())) != Z_OK ||
      size != raw.size())
    return img;
  for (std::size_t i = 0; i < raw.size(); i += 3) img.pixels.push_back({raw[i], raw[i + 1], raw[i + 2]});
  img.ok = true;
  return img;
}

// The first sixel image in the bytes (DCS … q … ST): colour registers in
// RGB percent, repeat counts, carriage return ($) and next band (-).
inline DecodedImage DecodeSixel(std::string_view bytes) {
  DecodedImage img;
  const std::size_t start = bytes.find("\x1bP");
  if (start == std::string_view::npos) return img;
  const std::size_t q = bytes.find('q', start);
  const std::size_t end = bytes.find("\x1b\\", start);
  if (q == std::string_view::npos || end == std::string_view::npos || q > end) return img;
  const std::string_view data = bytes.substr(q + 1, end - q - 1);
  std::map<int, Rgb8> registers;
  // Painted pixels by (x, y), collected first because the image size may be known only at the end.
  // A later colour replaces an earlier one.
  std::map<std::pair<int, int>, Rgb8> set;
  int colour = 0, x = 0, band = 0, maxX = 0;
  // Reads digits from i on and leaves i at the first other character; gives 0 if there are none.
  auto number = [&](std::size_t& i) {
    int n = 0;
    while (i < data.size() && data[i] >= '0' && data[i] <= '9') n = n * 10 + (data[i++] - '0');
    return n;
  };
  for (std::size_t i = 0; i < data.size();) {
    const char c = data[i];
    if (c == '"') {  // raster attributes: Pan;Pad;Ph;Pv
      ++i;
      int p[4] = {};
      for (int k = 0; k < 4; ++k) {
        p[k] = number(i);
        if (i < data.size() && data[i] == ';') ++i;
      }
      img.width = p[2];
      img.height = p[3];
    } else if (c == '#') {
      ++i;
      const int reg = number(i);
      // A number alone selects a register; with parameters it is defined first and then selected
      // as well.
      if (i < data.size() && data[i] == ';') {
        int p[4] = {};
        for (int k = 0; k < 4 && i < data.size() && data[i] == ';'; ++k) {
          ++i;
          p[k] = number(i);
        }
        // Type 2 is RGB in percent, and adding 50 rounds to the nearest: 67 gives 17135 / 100 =
        // 171, one above 0xAA.
        if (p[0] == 2) registers[reg] = {(p[1] * 255 + 50) / 100, (p[2] * 255 + 50) / 100, (p[3] * 255 + 50) / 100};
      }
      colour = reg;
    } else if (c == '!') {
      ++i;
      const int count = number(i);
      // The character after the count is the one repeated: "!5~" paints five columns of six
      // pixels.
      const char s = data[i++];
      for (int k = 0; k < count; ++k, ++x)
        for (int bit = 0; bit < 6; ++bit)
          if ((s - 63) & (1 << bit)) set[{x, band * 6 + bit}] = registers[colour];
      maxX = std::max(maxX, x);
    } else if (c == '$') {
      ++i;
      // Back to the left edge in the same band, so that another colour can be laid over it.
      x = 0;
    } else if (c == '-') {
      ++i;
      x = 0;
      ++band;
    } else if (c >= 63 && c <= 126) {
      ++i;
      // The character less 63 is a column of six pixels, lowest bit on top: A is 65, giving 2, so
      // only the second pixel is painted.
      for (int bit = 0; bit < 6; ++bit)
        if ((c - 63) & (1 << bit)) set[{x, band * 6 + bit}] = registers[colour];
      ++x;
      maxX = std::max(maxX, x);
    } else {
      // Line breaks and other characters without a meaning here are passed over.
      ++i;
    }
  }
  // Without raster attributes the size follows from the widest column reached and the number of
  // bands.
  if (img.width == 0) img.width = maxX;
  if (img.height == 0) img.height = (band + 1) * 6;
  img.pixels.assign(static_cast<std::size_t>(img.width * img.height), Rgb8{-1, -1, -1});
  // The last band may reach below the picture: 350 rows take 59 bands, which is 354 rows, and the
  // surplus is cut off.
  for (const auto& [pos, rgb] : set)
    if (pos.first < img.width && pos.second < img.height)
      img.pixels[static_cast<std::size_t>(pos.second * img.width + pos.first)] = rgb;
  img.ok = true;
  return img;
}

// Each channel may differ by the tolerance on its own; the default leaves room for the rounding to
// percent in sixel.
inline bool Near(const Rgb8& a, int r, int g, int b, int tolerance = 3) {
  auto close = [&](int u, int v) { return u >= v - tolerance && u <= v + tolerance; };
  return close(a.r, r) && close(a.g, g) && close(a.b, b);
}

}  // namespace zor::platform::terminal::testing
