// zordata's YAML source of report texts, as anyone may write it. What it
// accepts compiles into <CODE>.I and <CODE>.W, decompiles without a note to
// the same texts, and its decompiled source reads back as the same texts.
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
  zor::fuzz::WriteFile("report.yaml", std::string_view(reinterpret_cast<const char*>(data), size));
  std::ostringstream messages;
  Diagnostics diag("report.yaml", messages);
  ReportSource report;
  if (!ReadReportSource("report.yaml", report, diag)) return 0;

  std::string index, text;
  EncodeReportFiles(report, index, text);
  const ReportDecodeResult decoded = DecodeReportFiles(report.code, index, text);
  if (!decoded.errors.empty() || !decoded.notes.empty() || !(decoded.report == report)) {
    std::fprintf(stderr, "compiled report texts do not decompile to their source\n");
    for (const auto& e : decoded.errors) std::fprintf(stderr, "  %s\n", e.c_str());
    for (const auto& n : decoded.notes) std::fprintf(stderr, "  %s\n", n.c_str());
    std::abort();
  }
  zor::fuzz::WriteFile("again.yaml", WriteReportSource(report, "Probe"));
  std::ostringstream againMessages;
  Diagnostics againDiag("again.yaml", againMessages);
  ReportSource again;
  if (!ReadReportSource("again.yaml", again, againDiag) || !(again == report)) {
    std::fprintf(stderr, "decompiled source does not read back:\n%s\n", againMessages.str().c_str());
    std::abort();
  }
  return 0;
}
