// Report texts whose every block says its own number: <code>.I and <code>.W
// in which block n (1..last) is the piece "n", ending its paragraph, so that
// a report written with them shows the blocks it chose, one number a line.
// With filler pieces each block is a longer paragraph, for the benchmarks.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

#include "analyse/evaluation/report_records.h"
#include "analyse/testrun/key_stream.h"

namespace zor::testing {

inline void WriteNumberedReportTexts(std::string_view code, int last = 2100, int fillerPieces = 0) {
  const auto stream = testrun::KeyStreamForSeed(testrun::ScrambleSeed());
  const std::string filler = "und so weiter, ein Satz wie in einem echten Absatz des Berichts";
  std::string index;
  std::string texts;
  std::int32_t record = 0;
  for (int n = 1; n <= last; ++n) {
    evaluation::IndexRecord entry;
    entry.BlockNo = static_cast<std::int16_t>(n);
    entry.FirstLine = record;
    entry.LineCount = static_cast<std::int16_t>(1 + fillerPieces);
    index += evaluation::WriteIndexRecord(entry);
    for (int piece = 0; piece <= fillerPieces; ++piece) {
      evaluation::TextRecord text;
      text.Text = piece == 0 ? std::to_string(n) : filler;
      testrun::DescrambleText(text.Text, stream);  // scrambles as well
      text.ParagraphEnd = piece == fillerPieces;
      texts += evaluation::WriteTextRecord(text);
      ++record;
    }
  }
  std::ofstream(std::string(code) + ".I", std::ios::binary) << index;
  std::ofstream(std::string(code) + ".W", std::ios::binary) << texts;
}

}  // namespace zor::testing
