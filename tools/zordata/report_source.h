// The report texts of a test: a YAML source of text blocks, each one or more
// paragraphs of plain text, ↔ <CODE>.I (the block index) and <CODE>.W (the
// text in pieces of at most 65 characters, scrambled by the programs' key
// stream).
//
//   code: EXTINT
//   blocks:
//     - block: 100        # 1..32767, each once
//       end: true         # optional: the block's last paragraph ends too
//       text: |
//         A paragraph; its lines are joined by blanks.
//
//         An empty line starts the next paragraph.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "tools/zordata/source.h"

namespace zor::zordata {

// One block: its paragraphs in CP437, words separated by single blanks.
struct ReportBlock {
  std::int16_t number = 0;
  std::vector<std::string> paragraphs;
  bool end = false;
  friend bool operator==(const ReportBlock&, const ReportBlock&) = default;
};

struct ReportSource {
  std::string code;
  std::vector<ReportBlock> blocks;  // in source order, which is file order
  friend bool operator==(const ReportSource&, const ReportSource&) = default;
};

// Reads and checks a source; false (with file:line messages) on any error.
bool ReadReportSource(const std::string& path, ReportSource& report, Diagnostics& diag);
// The YAML source, as the decompiler writes it.
std::string WriteReportSource(const ReportSource& report, const std::string& comment);

// The width of the pieces of a report: 65 less its longest word (but at
// least that word). The program joins the pieces of a paragraph with blanks,
// and the texts of consecutive blocks run on, into a buffer from which each
// piece lets it write at most one line of 65; a piece no longer than 65 less
// the word that may stand across the cut keeps that buffer within one line,
// so no line comes out wider than 65 and nothing is lost.
std::size_t PieceWidth(const ReportSource& report);

// A paragraph cut at blanks into pieces of at most `width` characters, each
// as long as the next word allows (a longer word is a piece of its own).
std::vector<std::string> CutParagraph(std::string_view paragraph, std::size_t width);

// The bytes of <CODE>.I and <CODE>.W: index records in block order, each
// block's pieces one after the other.
void EncodeReportFiles(const ReportSource& report, std::string& indexFile, std::string& textFile);

struct ReportDecodeResult {
  ReportSource report;
  std::vector<std::string> errors;  // not a pair of report text files
  std::vector<std::string> notes;   // readable, but compiling gives other bytes
};
ReportDecodeResult DecodeReportFiles(const std::string& code, const std::string& indexFile,
                                     const std::string& textFile);

// `expectedCode` (may be empty) is the code the build names the outputs by.
int CompileReport(const std::string& sourcePath, const std::string& outDir, bool strict,
                  const std::string& expectedCode, std::ostream& err);
int DecompileReport(const std::string& dir, const std::string& code, const std::string& outPath,
                    std::ostream& err);

}  // namespace zor::zordata
