// Upper case for German CP437 text: a–z and the umlauts ä ö ü; ß and every
// other byte stay as they are, so the length never changes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zor::common {

std::uint8_t UpperGermanChar(std::uint8_t ch);
std::string UpperGerman(std::string_view cp437);

}  // namespace zor::common
