// Report text files for the evaluation tests, written record by record, and
// ERGEBNIS.TXT read back as lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analyse/evaluation/report_records.h"
#include "analyse/testrun/key_stream.h"
#include "tests/support/temp_dir.h"

namespace zor::evaluation::testing {

struct FixtureBlock {
  std::int16_t number;
  std::vector<std::string> pieces;  // plain CP437
  bool endsParagraph = false;       // the last piece ends the paragraph
};

// <code>.I and <code>.W with the blocks in order, pieces scrambled.
inline void WriteReportFiles(const std::string& code, const std::vector<FixtureBlock>& blocks) {
  testrun::MakeKeyStream();
  std::string index;
  std::string text;
  std::int32_t next = 0;
  for (const FixtureBlock& block : blocks) {
    index += WriteIndexRecord({block.number, next, static_cast<std::int16_t>(block.pieces.size())});
    for (std::size_t i = 0; i < block.pieces.size(); ++i) {
      std::string piece = block.pieces[i];
      testrun::DescrambleText(piece);
      text += WriteTextRecord({piece, block.endsParagraph && i + 1 == block.pieces.size()});
      ++next;
    }
  }
  zor::testing::TempDir::WriteFile(code + ".I", index);
  zor::testing::TempDir::WriteFile(code + ".W", text);
}

// Every block number given has its own number as its text, running on.
inline void WriteNumberTexts(const std::string& code, const std::vector<int>& numbers) {
  std::vector<FixtureBlock> blocks;
  for (int n : numbers) blocks.push_back({static_cast<std::int16_t>(n), {std::to_string(n)}, false});
  WriteReportFiles(code, blocks);
}

// The lines of a CR LF text file (a last line without CR LF is marked).
inline std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const auto end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace zor::evaluation::testing
