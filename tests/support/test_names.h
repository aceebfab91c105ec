// Names for the cases of parameterised tests, so that each one is listed and
// reported by what it is, never by the bytes of its parameter.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace zor::testing {

// The letters and digits of a description, each word of two or more begun
// in capitals and a word of one kept as it is: "Alt-X after the wait" is
// "AltXAfterTheWait", "Alt-a" is "Alta".
inline std::string TestName(std::string_view description) {
  const auto isWordChar = [&](std::size_t i) {
    if (i >= description.size()) return false;
    const auto u = static_cast<unsigned char>(description[i]);
    return u < 0x80 && std::isalnum(u) != 0;
  };
  std::string name;
  for (std::size_t i = 0; i < description.size(); ++i) {
    if (!isWordChar(i)) continue;
    const bool wordStart = i == 0 || !isWordChar(i - 1);
    const bool longWord = isWordChar(i + 1);
    const char c = description[i];
    name += wordStart && longWord ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
  }
  return name.empty() ? "Case" : name;
}

}  // namespace zor::testing
