// UTF-8 → CP437 (keys typed, argv, file names) and back (the screen).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/cp437.h"

using namespace zor::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);

  // Every UTF-8 sequence becomes at most one CP437 byte.
  const std::string cp = Utf8ToCp437(in);
  if (cp.size() > in.size()) std::abort();

  // Decoding always advances and never reads past the end.
  std::size_t decoded = 0;
  for (std::size_t i = 0; i < in.size();) {
    const std::size_t before = i;
    const char32_t c = DecodeUtf8(in, i);
    if (i <= before || i > in.size() || c > 0x10FFFF) std::abort();
    ++decoded;
  }
  if (decoded != cp.size()) std::abort();

  // The screen's UTF-8 form of any CP437 text reads back as the same bytes,
  // except code 0, which shows as a blank.
  const std::string utf8 = Cp437ToUtf8(in);
  std::string expected(in);
  for (char& c : expected)
    if (c == '\0') c = ' ';
  if (Utf8ToCp437(utf8) != expected) std::abort();
  // Line ends kept as they are read back as themselves too.
  if (Utf8ToCp437(Cp437ToUtf8(in, true)) != expected) std::abort();
  return 0;
}
