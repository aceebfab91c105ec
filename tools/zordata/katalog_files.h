// KATALOG.DAT: CP437 text lines ended by CR LF. A line means what its number
// says: the catalog viewer shows fixed blocks of lines, one per program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zor::zordata {

inline constexpr std::size_t kKatalogLineWidth = 78;
inline constexpr std::size_t kKatalogLineCount = 294;  // the last line an entry uses
inline constexpr std::size_t kKatalogUnusedLine = 29;

// One entry of the viewer's text table: entry code, first line (1-based),
// number of lines, and the program's name (its list box title without the
// framing blanks, UTF-8).
struct KatalogEntry {
  int code;
  std::size_t first;
  std::size_t count;
  std::string name;
};
const std::vector<KatalogEntry>& KatalogTable();
const KatalogEntry* FindKatalogEntry(int code);

// One block: the entry code and its lines in CP437.
struct KatalogBlock {
  int code = 0;
  std::vector<std::string> lines;
};

// Puts every block at its place; the blocks must be complete and valid.
std::string EncodeKatalog(const std::vector<KatalogBlock>& blocks);

// Splits a file into the blocks of the table, in table order. Anything that
// does not fit the table is an error; deviations that the viewer tolerates
// but that would not come back byte for byte are notes.
struct KatalogDecodeResult {
  std::vector<KatalogBlock> blocks;
  std::vector<std::string> errors;
  std::vector<std::string> notes;
};
KatalogDecodeResult DecodeKatalog(std::string_view bytes);

}  // namespace zor::zordata
