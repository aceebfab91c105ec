// The report texts <CODE>.I/<CODE>.W as the evaluation reads them, with the
// paragraph writer behind them: every block of the index (and a few numbers
// it may lack) poured into ERGEBNIS.TXT. Whatever the files hold, nothing is
// read outside a record and no page grows past its 45 counted lines.
//
// Input: a byte of flags (bit 0: EndParagraph after each block), Part() .I,
// the rest .W.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "analyse/evaluation/report_records.h"
#include "analyse/evaluation/report_texts.h"
#include "analyse/evaluation/result_file.h"
#include "analyse/testrun/key_stream.h"
#include "fuzz/fuzz_support.h"

using namespace zor::evaluation;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zor::fuzz::EnterPrivateDirectory();
  static const bool ready = [] {
    zor::testrun::MakeKeyStream();
    return true;
  }();
  (void)ready;
  zor::fuzz::Input in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::string index(in.Part());
  zor::fuzz::WriteFile("T.I", index);
  zor::fuzz::WriteFile("T.W", in.Rest());

  std::set<std::int16_t> blocks = {0, 1, -1, 32767};
  for (std::size_t at = 0; at + kIndexRecordSize <= index.size(); at += kIndexRecordSize) {
    IndexRecord rec;
    ReadIndexRecord(std::string_view(index).substr(at, kIndexRecordSize), rec);
    blocks.insert(rec.BlockNo);
  }
  ResetResultCounters();
  if (!CreateResultFile()) std::abort();
  // The writer never stops on a full page: it ends it at once.
  auto check = [] {
    if (ResultLineCount() % kPageLines == 0) {
      std::fprintf(stderr, "a page of 45 counted lines was not ended\n");
      std::abort();
    }
  };
  WriteResultLine("");
  OpenReportTexts("T");
  for (const std::int16_t block : blocks) {
    WriteTextBlock(block);
    check();
    if (flags & 1) {
      EndParagraph();
      check();
    }
  }
  EndParagraph();
  check();
  EndPage();
  CloseReportTexts();
  if (!CloseResultFile()) std::abort();
  return 0;
}
