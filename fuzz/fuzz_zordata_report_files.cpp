// zordata's decompiler on any <CODE>.I/<CODE>.W pair. Files it can read give
// a source that compiles again; without notes, to the very same bytes.
//
// Input: Part() <CODE>.I, the rest <CODE>.W.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "fuzz/fuzz_support.h"
#include "tools/zordata/report_source.h"

using namespace zor::zordata;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zor::fuzz::EnterPrivateDirectory();
  zor::fuzz::Input in(data, size);
  const std::string index(in.Part());
  const std::string text(in.Rest());
  const ReportDecodeResult decoded = DecodeReportFiles("EXTINT", index, text);
  if (!decoded.errors.empty()) return 0;

  std::string index2, text2;
  EncodeReportFiles(decoded.report, index2, text2);
  if (decoded.notes.empty() && (index2 != index || text2 != text)) {
    std::fprintf(stderr, "report files without notes do not compile back to their bytes\n");
    std::abort();
  }
  // Texts the decompiler takes may hold what a source cannot (a byte 0, a
  // word of control glyphs); that the source compiles is checked on request.
  if (!zor::fuzz::Strict() || decoded.report.blocks.empty()) return 0;
  zor::fuzz::WriteFile("report.yaml", WriteReportSource(decoded.report, "Probe"));
  std::ostringstream messages;
  Diagnostics diag("report.yaml", messages);
  ReportSource again;
  if (!ReadReportSource("report.yaml", again, diag)) {
    std::fprintf(stderr, "decompiled source does not compile:\n%s\n", messages.str().c_str());
    std::abort();
  }
  if (decoded.notes.empty() && !(again == decoded.report)) std::abort();
  return 0;
}
