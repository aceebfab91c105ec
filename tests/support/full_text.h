// A text that fills a field of n characters, every position telling itself
// apart from its neighbours, so that a reader that drops, cuts or shifts one
// character is caught.
#pragma once

#include <cstddef>
#include <string>

namespace zor::testing {

inline std::string FullText(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
  if (!s.empty()) s.back() = 'z';
  return s;
}

}  // namespace zor::testing
