// The catalog's text table: which lines of KATALOG.DAT each entry shows, under
// which list box title. The viewer looks entries up here; the data compiler
// checks the catalog source against it.
#pragma once

#include <string_view>

#include "platform/cp437.h"

namespace zor::katalog {

struct TextEntry {
  int code;   // class command + program command, e.g. 200 + 3
  int first;  // first line, 1-based
  int count;  // number of lines
  std::string_view title;  // CP437, with its framing blanks
};

namespace table_literals {
using namespace zor::literals;
inline constexpr TextEntry kTextTable[] = {
    {101, 1, 28, " Allgemeines "_cp},
    {201, 30, 12, " Funkelstein "_cp},
    {202, 42, 7, " Funkelstein für Windows"_cp},
    {203, 49, 18, " Mauerbrecher "_cp},
    {204, 67, 25, " Grübelei "_cp},
    {205, 92, 5, " Grübelei für Windows"_cp},
    {206, 97, 15, " Legekarten "_cp},
    {207, 275, 20, " Würfelturm "_cp},
    {301, 112, 18, " Malbär "_cp},
    {401, 130, 29, " ZOR Persönlichkeitsanalyse "_cp},
    {402, 159, 16, " Sternlauf Plus "_cp},
    {403, 175, 7, " Sternlauf Plus für Windows "_cp},
    {501, 182, 10, " OLV Rechtschreibkorrektur "_cp},
    {502, 192, 17, " Plattenbuch "_cp},
    {503, 209, 5, " Plattenbuch für Windows "_cp},
    {504, 214, 21, " Kinex Spielfilmverwaltung "_cp},
    {601, 235, 40, " Mixgläser "_cp},
};
}  // namespace table_literals
using table_literals::kTextTable;

}  // namespace zor::katalog
