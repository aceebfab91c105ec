/*
 * Converts between the bytes of the catalog file and blocks of lines identified by an entry code.
 * The table built from katalog::kTextTable gives each code its range of lines, and both directions
 * use it, so a block's place depends on its code and not on its order in the list. Encoding fills
 * a fixed grid of 294 lines; decoding accepts a file only if it fits that grid.
 */
#include "tools/zordata/katalog_files.h"

#include "katalog/text_table.h"
#include "platform/cp437.h"

namespace zor::zordata {

// Built on first use and not changed afterwards, so pointers from FindKatalogEntry stay valid.
const std::vector<KatalogEntry>& KatalogTable() {
  static const std::vector<KatalogEntry> table = [] {
    std::vector<KatalogEntry> entries;
    for (const katalog::TextEntry& e : katalog::kTextTable) {
      std::string_view name = e.title;
      while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
      while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
      entries.push_back({e.code, static_cast<std::size_t>(e.first), static_cast<std::size_t>(e.count),
                         platform::Cp437ToUtf8(name)});
    }
    return entries;
  }();
  return table;
}

const KatalogEntry* FindKatalogEntry(int code) {
  for (const KatalogEntry& e : KatalogTable()) {
    if (e.code == code) return &e;
  }
  return nullptr;
}

std::string EncodeKatalog(const std::vector<KatalogBlock>& blocks) {
  std::vector<std::string> lines(kKatalogLineCount);
  for (const KatalogBlock& block : blocks) {
    const KatalogEntry* entry = FindKatalogEntry(block.code);
    if (entry == nullptr) continue;
    // Both limits matter: surplus lines must not run into the next entry, and missing ones stay
    // empty.
    for (std::size_t i = 0; i < entry->count && i < block.lines.size(); ++i) {
      // `first` counts from 1. An entry with first 30 and count 2 fills indexes 29 and 30.
      lines[entry->first - 1 + i] = block.lines[i];
    }
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

KatalogDecodeResult DecodeKatalog(std::string_view bytes) {
  KatalogDecodeResult result;
  std::vector<std::string> lines;
  bool oddEnds = false;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t end = i;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    lines.emplace_back(bytes.substr(i, end - i));
    // For "A\r\nB" the first line ends here and i becomes 3. "B" reaches the end of the data, so
    // it is kept as a line and sets oddEnds. A final CR LF adds no empty line.
    if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') {
      i = end + 2;
    } else {
      oddEnds = true;  // CR or LF alone, or no line end after the last line
      i = end + 1;
    }
  }
  if (oddEnds) result.notes.push_back("nicht jede Zeile endet mit CR LF");

  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (lines[n].size() > kKatalogLineWidth) {
      result.errors.push_back("Zeile " + std::to_string(n + 1) + " hat " +
                              std::to_string(lines[n].size()) +
                              " Zeichen; der Katalog zeigt nur 78");
    }
  }
  if (lines.size() != kKatalogLineCount) {
    result.errors.push_back("die Datei hat " + std::to_string(lines.size()) +
                            " Zeilen, der Katalog braucht genau 294");
  }
  if (lines.size() >= kKatalogUnusedLine && !lines[kKatalogUnusedLine - 1].empty()) {
    result.errors.push_back("Zeile 29 gehört zu keinem Eintrag und muss leer sein");
  }
  // Past this point there are exactly 294 lines, which the ranges taken below depend on.
  if (!result.errors.empty()) return result;

  for (const KatalogEntry& entry : KatalogTable()) {
    KatalogBlock block;
    block.code = entry.code;
    block.lines.assign(lines.begin() + static_cast<std::ptrdiff_t>(entry.first - 1),
                       lines.begin() + static_cast<std::ptrdiff_t>(entry.first - 1 + entry.count));
    result.blocks.push_back(std::move(block));
  }
  return result;
}

}  // namespace zor::zordata
