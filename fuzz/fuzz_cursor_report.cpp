// The search for the cursor-position report in what a terminal sends at exit:
// any bytes, cut into pieces anywhere, against a plain search of the whole.
//
// Input: chunks of one length byte (0–31) and that many bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/terminal/cursor_report.h"

namespace {

// Where the first ESC [ digits ; digits R of the text ends, or npos.
std::size_t FirstReportEnd(const std::string& text) {
  for (std::size_t start = text.find('\x1b'); start != std::string::npos; start = text.find('\x1b', start + 1)) {
    std::size_t i = start + 1;
    if (i >= text.size() || text[i] != '[') continue;
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i >= text.size() || text[i] != ';') continue;
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i < text.size() && text[i] == 'R') return i + 1;
  }
  return std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zor::fuzz::Input in(data, size);
  zor::platform::terminal::CursorReportScanner scanner;
  std::string seen;
  std::size_t found = std::string::npos;
  while (!in.Empty() && found == std::string::npos) {
    const std::string_view piece = in.Take(in.Byte() % 32);
    const std::size_t end = scanner.Feed(piece);
    if (end != std::string_view::npos) {
      if (end == 0 || end > piece.size()) std::abort();
      found = seen.size() + end;
    }
    seen += piece;
  }
  // Stops exactly where a plain search of everything read finds the end.
  if (found != FirstReportEnd(seen)) std::abort();
  return 0;
}
