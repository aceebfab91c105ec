// The key decoder of a terminal that speaks a single-byte character set
// (ISO-8859-1, -15, KOI8-R, CP1252, CP850): any bytes, fed in pieces at any
// time. Every character key it gives is an ASCII one or the CP437 form of a
// byte of that set.
//
// Input: a byte choosing the set, then chunks: delay byte, length byte, bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "platform/terminal/charset.h"
#include "platform/terminal/input_decoder.h"

using zor::platform::terminal::InputDecoder;
using zor::platform::terminal::InputEvent;
using zor::platform::terminal::TerminalCharset;

namespace {

constexpr const char* kSets[] = {"ISO-8859-1", "ISO-8859-15", "KOI8-R", "CP1252", "CP850"};
constexpr std::size_t kSetCount = sizeof kSets / sizeof kSets[0];

struct Set {
  TerminalCharset charset;
  std::array<bool, 256> possible{};  // the CP437 codes a key may carry
};

const Set& SetOf(std::size_t i) {
  static const std::array<Set, kSetCount> sets = [] {
    std::array<Set, kSetCount> out;
    for (std::size_t k = 0; k < kSetCount; ++k) {
      out[k].charset = TerminalCharset(kSets[k], {});
      if (out[k].charset.Utf8()) std::abort();  // every one of them is a single-byte set
      for (int b = 0; b < 0x80; ++b) out[k].possible[static_cast<std::size_t>(b)] = true;
      for (int b = 0x80; b < 256; ++b) {
        const int code = out[k].charset.Cp437OfByte(static_cast<std::uint8_t>(b));
        if (code >= 0) out[k].possible[static_cast<std::size_t>(code)] = true;
      }
    }
    return out;
  }();
  return sets[i];
}

void Drain(InputDecoder& d, std::uint64_t now, const Set& set) {
  InputEvent e;
  int events = 0;
  while (d.Next(e, now)) {
    if (e.type == InputEvent::Type::kKey && e.key.ch != 0 && !set.possible[e.key.ch]) std::abort();
    if (++events > 1 << 20) std::abort();  // Next must not produce events without input
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zor::fuzz::Input in(data, size);
  const Set& set = SetOf(in.Byte() % kSetCount);
  InputDecoder d;
  d.SetCharset(&set.charset);
  std::uint64_t now = 1000;
  while (!in.Empty()) {
    now += in.Byte();
    const std::size_t length = in.Byte() % 32;
    d.Feed(in.Take(length), now);
    const int wait = d.MsUntilResolved(now);
    if (wait < -1 || wait > InputDecoder::kEscTimeoutMs) std::abort();
    Drain(d, now, set);
  }
  now += InputDecoder::kEscTimeoutMs + 1;
  Drain(d, now, set);
  if (d.MsUntilResolved(now) != -1) std::abort();
  return 0;
}
