#include "analyse/printer/printer_sequences.h"

#include <algorithm>
#include <vector>

#include "analyse/printer/printer_types.h"

namespace zor::printer {

namespace {

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

std::vector<std::string> KnownSequences() {
  std::vector<std::string> known;
  const auto add = [&](std::string_view seq) {
    if (!seq.empty() && IsControl(seq.front())) known.emplace_back(seq);
  };
  for (std::size_t slot = 1; slot < PrinterTypeRecord::kSlots; ++slot) add(PrinterType.Slot(slot).Text());
  for (int n = 1; n <= kPrinterModelCount; ++n)
    for (const std::string_view seq : PrinterModelAt(n).sequences) add(seq);
  std::sort(known.begin(), known.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() > b.size() : a < b;
  });
  known.erase(std::unique(known.begin(), known.end()), known.end());
  return known;
}

}  // namespace

std::string WithoutPrinterSequences(std::string_view line) {
  const std::vector<std::string> known = KnownSequences();
  std::string out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (!IsControl(line[i])) {
      out += line[i++];
      continue;
    }
    std::size_t skip = 1;
    for (const std::string& seq : known)
      if (line.substr(i).starts_with(seq)) {
        skip = seq.size();
        break;
      }
    i += skip;
  }
  return out;
}

}  // namespace zor::printer
