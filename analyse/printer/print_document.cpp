#include "analyse/printer/print_document.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zor::printer {

namespace {

constexpr std::string_view kMagic = "ZORDRUCK 1";

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::string WithoutControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text)
    if (!IsControl(static_cast<unsigned char>(c))) out += c;
  return out;
}

// The UTF-8 characters of a text, each as its own piece.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Splits off the first space-separated word.
std::string_view NextWord(std::string_view& rest) {
  const std::size_t space = rest.find(' ');
  const std::string_view word = rest.substr(0, space);
  rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
  return word;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseColour(std::string_view word, DocumentRgb& rgb) {
  if (word.size() != 6) return false;
  std::uint8_t parts[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = HexDigit(word[static_cast<std::size_t>(2 * i)]);
    const int lo = HexDigit(word[static_cast<std::size_t>(2 * i + 1)]);
    if (hi < 0 || lo < 0) return false;
    parts[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  rgb = {parts[0], parts[1], parts[2]};
  return true;
}

class Decoder {
 public:
  Decoder(std::string_view stream, PrintDocument& document) : rest_(stream), doc_(document) {}

  bool Run(std::string& error) {
    std::string_view line;
    if (!NextLine(line) || line != kMagic) return Fail(error, "not a document stream");
    for (;;) {
      if (!NextLine(line)) return Fail(error, "the stream ends before its end record");
      if (line == "E") {
        const DocumentPicture* p = doc_.picture ? &*doc_.picture : nullptr;
        if (p && p->pixels.size() != static_cast<std::size_t>(p->width) * static_cast<std::size_t>(p->height))
          return Fail(error, "a picture without its pixels");
        return true;
      }
      if (!Record(line)) return Fail(error, why_.empty() ? "a record is damaged" : why_);
    }
  }

 private:
  bool NextLine(std::string_view& line) {
    const std::size_t lf = rest_.find('\n');
    if (lf == std::string_view::npos) return false;
    line = rest_.substr(0, lf);
    rest_.remove_prefix(lf + 1);
    return true;
  }

  bool Record(std::string_view line) {
    if (line == "P") {
      doc_.pages.emplace_back();
      return true;
    }
    if (line == "L") {
      if (doc_.pages.empty()) return Why("a line comes before the first page");
      if (++lines_ > kMaxDocumentLines) return Why("too many lines");
      doc_.pages.back().emplace_back();
      return true;
    }
    if (line.starts_with("S ")) return Span(line.substr(2));
    if (line.starts_with("I ")) return Picture(line.substr(2));
    if (line.starts_with("C ")) return Palette(line.substr(2));
    if (line.starts_with("X ")) return Pixels(line.substr(2));
    return Why("unknown record");
  }

  bool Span(std::string_view rest) {
    if (doc_.pages.empty() || doc_.pages.back().empty()) return Why("a span comes before its line");
    const std::string_view flags = NextWord(rest);
    DocumentSpan span;
    if (flags == "b") span.bold = true;
    else if (flags == "w") span.wide = true;
    else if (flags == "bw") span.bold = span.wide = true;
    else if (flags != "-") return Why("unknown span flags");
    for (const char c : rest)
      if (IsControl(static_cast<unsigned char>(c))) return Why("a control character in a span");
    span.text = std::string(rest);
    doc_.pages.back().back().spans.push_back(std::move(span));
    return true;
  }

  bool Picture(std::string_view rest) {
    if (doc_.picture) return Why("a second picture");
    DocumentPicture picture;
    int aspectMilli = 0;
    if (!ParseNumber(NextWord(rest), picture.width) || !ParseNumber(NextWord(rest), picture.height) ||
        !ParseNumber(NextWord(rest), aspectMilli) || !rest.empty())
      return Why("a damaged picture record");
    if (picture.width < 1 || picture.height < 1 || picture.width > kMaxPictureSide ||
        picture.height > kMaxPictureSide || aspectMilli < 100 || aspectMilli > 10000)
      return Why("a picture out of bounds");
    picture.aspect = aspectMilli / 1000.0;
    doc_.picture = std::move(picture);
    return true;
  }

  bool Palette(std::string_view rest) {
    if (!doc_.picture) return Why("colours without a picture");
    for (DocumentRgb& rgb : doc_.picture->palette)
      if (!ParseColour(NextWord(rest), rgb)) return Why("a damaged colour");
    return rest.empty() || Why("too many colours");
  }

  bool Pixels(std::string_view rest) {
    if (!doc_.picture || !doc_.picture->pixels.empty()) return Why("pixels without their picture");
    std::size_t count = 0;
    DocumentPicture& picture = *doc_.picture;
    if (!ParseNumber(rest, count) || count != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
      return Why("the pixel count does not fit the picture");
    if (rest_.size() < count + 1 || rest_[count] != '\n') return Why("the pixels are cut short");
    picture.pixels.assign(rest_.begin(), rest_.begin() + static_cast<std::ptrdiff_t>(count));
    for (const std::uint8_t p : picture.pixels)
      if (p > 15) return Why("a pixel outside the palette");
    rest_.remove_prefix(count + 1);
    return true;
  }

  bool Why(std::string_view why) {
    why_ = why;
    return false;
  }

  static bool Fail(std::string& error, std::string_view why) {
    error = why;
    return false;
  }

  std::string_view rest_;
  PrintDocument& doc_;
  std::size_t lines_ = 0;
  std::string why_;
};

}  // namespace

std::string EncodeDocument(const PrintDocument& document) {
  std::string out(kMagic);
  out += '\n';
  if (document.picture) {
    const DocumentPicture& p = *document.picture;
    out += "I " + std::to_string(p.width) + ' ' + std::to_string(p.height) + ' ' +
           std::to_string(static_cast<int>(std::lround(p.aspect * 1000.0))) + "\nC";
    for (const DocumentRgb& rgb : p.palette) {
      char hex[8];
      std::snprintf(hex, sizeof hex, " %02X%02X%02X", rgb.r, rgb.g, rgb.b);
      out += hex;
    }
    out += "\nX " + std::to_string(p.pixels.size()) + '\n';
    out.append(p.pixels.begin(), p.pixels.end());
    out += '\n';
  }
  for (const DocumentPage& page : document.pages) {
    out += "P\n";
    for (const DocumentLine& line : page) {
      out += "L\n";
      for (const DocumentSpan& span : line.spans) {
        out += "S ";
        out += span.bold && span.wide ? "bw" : span.bold ? "b" : span.wide ? "w" : "-";
        out += ' ';
        out += WithoutControls(span.text);
        out += '\n';
      }
    }
  }
  out += "E\n";
  return out;
}

bool DecodeDocument(std::string_view stream, PrintDocument& document, std::string& error) {
  document = PrintDocument{};
  if (Decoder(stream, document).Run(error)) return true;
  document = PrintDocument{};
  return false;
}

std::string DocumentAsText(const PrintDocument& document) {
  std::string out;
  for (const DocumentPage& page : document.pages) {
    for (const DocumentLine& line : page) {
      std::string text;
      for (const DocumentSpan& span : line.spans) {
        if (!span.wide) {
          text += WithoutControls(span.text);
          continue;
        }
        const std::string clean = WithoutControls(span.text);
        const std::vector<std::string_view> chars = Characters(clean);
        for (std::size_t i = 0; i < chars.size(); ++i) {
          text += chars[i];
          if (i + 1 < chars.size()) text += ' ';
        }
      }
      // Centred lines keep no padding at their end: a text file is read by people.
      while (!text.empty() && text.back() == ' ') text.pop_back();
      out += text;
      out += '\n';
    }
  }
  return out;
}

}  // namespace zor::printer
