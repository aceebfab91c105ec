// The report of any stored run: the report of its test written from an
// arbitrary RESULTS.DAT record (any points, maxima and answer bytes), with a
// text of one numbered piece for every block its script can write. No page
// grows past its 45 counted lines, and the last page is ended.
//
// Input: a byte (test number, sex), the rest a RESULTS.DAT record (filled up
// with zeros to its 395 bytes).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "analyse/evaluation/report_records.h"
#include "analyse/evaluation/reports.h"
#include "analyse/evaluation/result_file.h"
#include "analyse/persons/records.h"
#include "analyse/testrun/key_stream.h"
#include "analyse/testrun/questionnaire_files.h"
#include "fuzz/fuzz_support.h"
#include "platform/screen.h"
#include "ui/screen.h"

using namespace zor;

namespace {

// Every page of ERGEBNIS.TXT ends with its rule on counted line 1 + 45 k:
// the rule text (two empty lines and the rule) counts one, a footer none.
void CheckPages(std::string_view file) {
  const std::string rule(65, '\xC4');
  int count = 0, pages = 0, emptyBefore = 0;
  for (std::size_t at = 0; at < file.size();) {
    std::size_t end = file.find("\r\n", at);
    if (end == std::string_view::npos) end = file.size();
    const std::string_view line = file.substr(at, end - at);
    at = end + 2;
    if (!line.empty() && line.back() == '\f') continue;  // a footer
    if (line == rule && emptyBefore >= 2) {
      count -= 1;
      if (count != 1 + 45 * pages) {
        std::fprintf(stderr, "page %d ends on counted line %d\n", pages + 1, count);
        std::abort();
      }
      ++pages;
      emptyBefore = 0;
      continue;
    }
    emptyBefore = line.empty() ? emptyBefore + 1 : 0;
    ++count;
  }
  if (pages == 0 || count != 1 + 45 * (pages - 1)) std::abort();  // the last page ended too
}

// <CODE>.I and <CODE>.W with the piece "n" for every block n the script can
// write, and an empty question file.
void WriteTexts(int testNo) {
  const std::string code(testrun::FindTest(testNo)->code);
  std::string index, texts;
  std::int32_t next = 0;
  for (const std::int16_t block : evaluation::ReportBlockNumbers(testNo)) {
    index += evaluation::WriteIndexRecord({block, next++, 1});
    std::string piece = std::to_string(block);
    testrun::DescrambleText(piece);
    texts += evaluation::WriteTextRecord({piece, true});
  }
  fuzz::WriteFile((code + ".I").c_str(), index);
  fuzz::WriteFile((code + ".W").c_str(), texts);
  fuzz::WriteFile((code + ".F").c_str(), "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::EnterPrivateDirectory();
  static const bool ready = [] {
    testrun::MakeKeyStream();
    for (int t = 1; t <= testrun::kTestCount; ++t) WriteTexts(t);
    return true;
  }();
  (void)ready;

  fuzz::Input in(data, size);
  const std::uint8_t flags = in.Byte();
  std::string bytes(in.Rest().substr(0, persons::kResultRecordSize));
  bytes.resize(persons::kResultRecordSize, '\0');
  persons::ResultRecord record;
  if (!persons::ReadResultRecord(bytes, record)) std::abort();  // any 395 bytes are a record
  const int testNo = 1 + flags % testrun::kTestCount;
  const bool male = (flags & 0x80) != 0;

  platform::headless::HeadlessBackend session;
  fuzz::QuietSession(session);
  session.Run([&] {
    platform::ResetScreen();
    ui::InitScreen();
    evaluation::ResetResultCounters();
    if (!evaluation::CreateResultFile()) std::abort();
    evaluation::SetReportTitle("Testergebnis");
    evaluation::WriteReport(testNo, record, male, "Probe Fuzz");
    if (!evaluation::CloseResultFile()) std::abort();
    return 0;
  });
  CheckPages(fuzz::ReadFile("ERGEBNIS.TXT"));
  return 0;
}
