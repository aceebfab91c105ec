/*
 * Converts CP437 text to upper case one byte at a time, without a locale, through fixed codes for
 * the umlauts and an offset for a to z.
 */
#include "analyse/common/upper.h"

namespace zor::common {

std::uint8_t UpperGermanChar(std::uint8_t ch) {
  switch (ch) {
    case 132: case 142: return 142;  // ä Ä
    case 148: case 153: return 153;  // ö Ö
    case 129: case 154: return 154;  // ü Ü
    default: break;
  }
  if (ch >= 'a' && ch <= 'z') return static_cast<std::uint8_t>(ch - 'a' + 'A');
  return ch;
}

std::string UpperGerman(std::string_view cp437) {
  std::string out(cp437);
  for (char& c : out) c = static_cast<char>(UpperGermanChar(static_cast<std::uint8_t>(c)));
  return out;
}

}  // namespace zor::common
