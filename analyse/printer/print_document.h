// A printout as a document rather than as printer bytes: pages of lines in
// UTF-8, each line a run of spans that are plain, bold or double width, and
// for the comparison chart the picture of the chart screen. analyse builds
// it from the lines of a report as the viewer reads them and hands it to the
// print helper zordruck through a pipe, which renders it as a PDF; the UTF-8
// text file is made from it directly.
//
// The stream between the two programs is a line-oriented text format:
//   ZORDRUCK 1            first line, the format and its version
//   P                     a new page begins
//   L                     a new line begins on the current page
//   S <flags> <text>      a span of the current line; flags "-", "b", "w", "bw"
//   I <width> <height> <pixel aspect in thousandths>
//   C <16 colours as RRGGBB, separated by spaces>
//   X <count>             then count bytes of colour indices and a LF
//   E                     the end of the document
// Nothing after E counts; a stream without E is cut short and refused.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zor::printer {

struct DocumentSpan {
  std::string text;  // UTF-8, no control characters
  bool bold = false;
  bool wide = false;
  friend bool operator==(const DocumentSpan&, const DocumentSpan&) = default;
};

struct DocumentLine {
  std::vector<DocumentSpan> spans;
  friend bool operator==(const DocumentLine&, const DocumentLine&) = default;
};

using DocumentPage = std::vector<DocumentLine>;

struct DocumentRgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const DocumentRgb&, const DocumentRgb&) = default;
};

// A picture of colour indices (row by row, 0..15) with its palette. A pixel
// is aspect times as tall as it is wide (EGA high resolution: 1.37).
struct DocumentPicture {
  int width = 0;
  int height = 0;
  double aspect = 1.0;
  std::array<DocumentRgb, 16> palette{};
  std::vector<std::uint8_t> pixels;
  friend bool operator==(const DocumentPicture&, const DocumentPicture&) = default;
};

struct PrintDocument {
  std::optional<DocumentPicture> picture;  // drawn above the first page's lines
  std::vector<DocumentPage> pages;
  friend bool operator==(const PrintDocument&, const PrintDocument&) = default;
};

// Limits a reader holds every stream to, so that no stream can make it
// allocate without end.
inline constexpr int kMaxPictureSide = 4096;
inline constexpr std::size_t kMaxDocumentLines = 200000;

// The stream of a document. Control characters inside span texts are
// dropped, so that no text can break a record.
std::string EncodeDocument(const PrintDocument& document);

// Reads a stream; false with a short English reason for anything that is
// not a whole, well-formed document within the limits above.
bool DecodeDocument(std::string_view stream, PrintDocument& document, std::string& error);

// The document as UTF-8 text: LF line ends, a double-width span spaced out
// letter by letter as the screen shows it, pages simply following each other.
std::string DocumentAsText(const PrintDocument& document);

}  // namespace zor::printer
