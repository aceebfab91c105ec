// The terminal's key decoder: whatever bytes a terminal (or a paste, or line
// noise on a serial line) sends, fed in pieces at any time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "platform/terminal/input_decoder.h"

using zor::platform::terminal::InputDecoder;
using zor::platform::terminal::InputEvent;

namespace {

void Drain(InputDecoder& d, std::uint64_t now) {
  InputEvent e;
  int events = 0;
  while (d.Next(e, now)) {
    if (e.type == InputEvent::Type::kMouse) {
      const auto& m = e.mouse;
      // Driver pixels of the 80×25 text screen.
      if (m.x < 0 || m.x > 79 * 8 || m.y < 0 || m.y > 24 * 8 || m.buttons < 0 || m.buttons > 7) std::abort();
    }
    if (++events > 1 << 20) std::abort();  // Next must not produce events without input
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zor::fuzz::Input in(data, size);
  InputDecoder d;
  std::uint64_t now = 1000;
  // Chunks: one byte of delay (ms) before it, then the chunk.
  while (!in.Empty()) {
    now += in.Byte();
    const std::size_t length = in.Byte() % 32;
    d.Feed(in.Take(length), now);
    const int wait = d.MsUntilResolved(now);
    if (wait < -1 || wait > InputDecoder::kEscTimeoutMs) std::abort();
    Drain(d, now);
  }
  // Left alone long enough, everything pending resolves.
  now += InputDecoder::kEscTimeoutMs + 1;
  Drain(d, now);
  if (d.MsUntilResolved(now) != -1) std::abort();
  return 0;
}
