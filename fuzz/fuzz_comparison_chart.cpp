// The comparison chart of arbitrary runs (any points, maxima and dates, up
// to 24 of them): shown, left by a key script (a button clicked or its key),
// and printed when asked. The text screen comes back as
// it was, and every bar row of the printout is 75 characters wide.
//
// Input: a byte (test number, sex), a byte (the sub-area letter), Part() key
// script (see AddScript), the rest RESULTS.DAT records (395 bytes each, the
// last one filled up with zeros; none gives one fresh record).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "analyse/persons/records.h"
#include "analyse/printer/printer.h"
#include "analyse/statistics/comparison_chart.h"
#include "analyse/testrun/questionnaire_files.h"
#include "fuzz/fuzz_support.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "ui/screen.h"

using namespace zor;

namespace {

std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::EnterPrivateDirectory();
  fuzz::Input in(data, size);
  const std::uint8_t flags = in.Byte();
  const char letter = static_cast<char>('A' + in.Byte() % 26);
  const std::string_view keys = in.Part();
  const std::string_view records = in.Rest();
  const int testNo = 1 + flags % testrun::kTestCount;

  std::vector<persons::ResultRecord> list;
  for (std::size_t at = 0; at < records.size() && list.size() < 24; at += persons::kResultRecordSize) {
    std::string bytes(records.substr(at, persons::kResultRecordSize));
    bytes.resize(persons::kResultRecordSize, '\0');
    persons::ResultRecord r;
    if (!persons::ReadResultRecord(bytes, r)) std::abort();  // any 395 bytes are a record
    list.push_back(r);
  }
  if (list.empty()) list.push_back(persons::FreshResult());
  statistics::RunList runs;
  for (auto it = list.rbegin(); it != list.rend(); ++it) runs.push_front(*it);

  persons::PersonRecord person;
  person.Name = "Fuzz";
  person.Vorname = "Probe";
  person.Male = (flags & 0x80) != 0;
  person.PersonId = 1;

  std::vector<std::uint8_t>& printed = fuzz::MemoryPrinter();
  printed.clear();
  // In static storage rather than on the stack: the backend holds a whole
  // framebuffer, which the sanitizer's stack bookkeeping would handle anew
  // in every run.
  static std::optional<platform::headless::HeadlessBackend> backend;
  platform::headless::HeadlessBackend& session = backend.emplace();
  fuzz::QuietSession(session);
  fuzz::AddScript(session, keys);
  // Then Esc, which leaves the chart (or answers Nein), so that a run ends
  // as the program ends it; the pressed look of a chosen button and the way
  // back take polls of their own, which the program gets before the end.
  fuzz::AddScript(session, "\x0a");
  session.Expect([polls = 0]() mutable { return ++polls > 40; }, "the chart's way out");
  session.Stop();
  platform::FlushKeys();
  session.Run([&] {
    platform::ResetScreen();
    ui::InitScreen();
    printer::ResetPrinterSettings();
    printer::SetPrinterTarget("DRUCK.PRN");
    const platform::CellBuffer before = platform::Cells();
    statistics::DrawComparisonChart(testNo, letter, "Dogmatismus", person, runs);
    if (platform::Cells() != before) {
      std::fprintf(stderr, "the text screen did not come back after the chart\n");
      std::abort();
    }
    return 0;
  });
  // A printout: the header, then 21 bar rows of 75 characters.
  const std::string printout(printed.begin(), printed.end());
  if (!printout.empty()) {
    const std::vector<std::string> lines = CrLfLines(printout);
    for (std::size_t row = 7; row < 28 && row < lines.size(); ++row)
      if (lines[row].size() != 75) std::abort();
  }
  return 0;
}
