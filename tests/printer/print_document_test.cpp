// The document form of a printout: the stream between analyse and zordruck,
// the UTF-8 text made from it, and the printer sequences taken out of lines.
#include <gtest/gtest.h>

#include <string>

#include "analyse/printer/print_document.h"
#include "analyse/printer/printer_sequences.h"
#include "analyse/printer/printer_types.h"

namespace zor::printer {
namespace {

PrintDocument Sample() {
  PrintDocument d;
  DocumentPicture p;
  p.width = 3;
  p.height = 2;
  p.aspect = 1.37;
  p.palette[0] = {0, 0, 0};
  p.palette[15] = {255, 255, 255};
  p.palette[12] = {0xFF, 0x55, 0x55};
  p.pixels = {0, 15, 12, 12, 15, 0};
  d.picture = p;
  d.pages.push_back({DocumentLine{{DocumentSpan{"  Größe ─░", false, false}, DocumentSpan{"fett", true, false}}},
                     DocumentLine{},
                     DocumentLine{{DocumentSpan{"BREIT", false, true}, DocumentSpan{"beides", true, true}}}});
  d.pages.push_back({DocumentLine{{DocumentSpan{"Seite 2"}}}});
  return d;
}

TEST(PrintDocument, ComesBackWholeThroughTheStream) {
  const PrintDocument d = Sample();
  PrintDocument back;
  std::string error;
  ASSERT_TRUE(DecodeDocument(EncodeDocument(d), back, error)) << error;
  EXPECT_EQ(back, d);
  // A picture's pixel bytes may hold a line feed (colour 10) without harm.
  PrintDocument lf = d;
  lf.picture->pixels = {10, 10, 10, 10, 10, 10};
  ASSERT_TRUE(DecodeDocument(EncodeDocument(lf), back, error)) << error;
  EXPECT_EQ(back, lf);
}

TEST(PrintDocument, ControlCharactersCannotBreakARecord) {
  PrintDocument d;
  d.pages.push_back({DocumentLine{{DocumentSpan{"a\nS b fett\r\x1b" "E\f"}}}});
  PrintDocument back;
  std::string error;
  ASSERT_TRUE(DecodeDocument(EncodeDocument(d), back, error)) << error;
  ASSERT_EQ(back.pages.size(), 1u);
  ASSERT_EQ(back.pages[0].size(), 1u);
  EXPECT_EQ(back.pages[0][0].spans, (std::vector<DocumentSpan>{{"aS b fettE"}}));
}

TEST(PrintDocument, DamagedStreamsAreRefused) {
  const std::string good = EncodeDocument(Sample());
  const std::string cases[] = {
      "",
      "ZORDRUCK 2\nE\n",
      "ZORDRUCK 1\nP\nL\nS - text\n",          // no end record
      "ZORDRUCK 1\nL\nE\n",                    // a line before any page
      "ZORDRUCK 1\nP\nS - x\nE\n",             // a span before its line
      "ZORDRUCK 1\nP\nL\nS q x\nE\n",          // unknown flags
      "ZORDRUCK 1\nQ\nE\n",                    // unknown record
      "ZORDRUCK 1\nI 0 10 1000\nE\n",          // empty picture
      "ZORDRUCK 1\nI 5000 10 1000\nE\n",       // too wide
      "ZORDRUCK 1\nI 2 1 1000\nX 3\nabc\nE\n", // count does not fit
      "ZORDRUCK 1\nI 2 1 1000\nX 2\n\x01\x20\nE\n",  // a pixel outside the palette
      "ZORDRUCK 1\nI 2 1 1000\nX 2\n\x01",     // cut short
      "ZORDRUCK 1\nI 2 1 1000\nC 000000\nE\n", // too few colours
      "ZORDRUCK 1\nX 1\n\x01\nE\n",            // pixels without a picture
      "ZORDRUCK 1\nI 2 1 1000\nP\nE\n",        // a picture without its pixels
      good.substr(0, good.size() - 2),
  };
  for (const std::string& stream : cases) {
    PrintDocument back = Sample();
    std::string error;
    EXPECT_FALSE(DecodeDocument(stream, back, error)) << stream;
    EXPECT_FALSE(error.empty()) << stream;
    EXPECT_EQ(back, PrintDocument{}) << stream;
  }
}

TEST(PrintDocument, TextHasLfLineEndsWideSpansSpacedOutAndNoTrailingBlanks) {
  EXPECT_EQ(DocumentAsText(Sample()), "  Größe ─░fett\n\nB R E I Tb e i d e s\nSeite 2\n");
  // A centred line keeps its indent and loses the padding after it.
  PrintDocument centred;
  centred.pages.push_back({DocumentLine{{DocumentSpan{"   Mitte   "}}}, DocumentLine{{DocumentSpan{"    "}}}});
  EXPECT_EQ(DocumentAsText(centred), "   Mitte\n\n");
}

TEST(PrinterSequences, TheModelsSequencesAndLeftoverControlsGo) {
  SetPrinterType(21);  // EPSON FX: ESC G / ESC H bold, ESC W 1 / ESC W 0 wide
  EXPECT_EQ(WithoutPrinterSequences("\x1bGTeilbereich \x84rger:\x1bH"), "Teilbereich \x84rger:");
  EXPECT_EQ(WithoutPrinterSequences(std::string("\x1bW\x01" "breit\x1bW\x00", 11)), "breit");
  // Written with one model, taken out under another: the table knows them all.
  SetPrinterType(1);
  EXPECT_EQ(WithoutPrinterSequences("\x1b(s4BFett\x1b(s0B"), "Fett");
  EXPECT_EQ(WithoutPrinterSequences("a\x07" "b\x0c"), "ab");
  EXPECT_EQ(WithoutPrinterSequences("ESC G ist Text"), "ESC G ist Text");
}

}  // namespace
}  // namespace zor::printer
