#include "analyse/testrun/key_stream.h"

#ifndef ZOR_SCRAMBLE_SEED
#error "ZOR_SCRAMBLE_SEED must be set by the build"
#endif

namespace zor::testrun {

std::array<std::uint8_t, kKeyStreamSize> KeyStream{};

namespace {

// The generator, written out so that every compiler and library draws the same
// bytes (std:: distributions differ between libraries):
//   state := state × 134775813 + 1   (mod 2^32), starting from the seed;
//   byte  := (state × 256) div 2^32, i.e. the top eight bits of the new state.
// Each of the 513 bytes is one step, drawn in index order 0..512.
class ScrambleGenerator {
 public:
  explicit ScrambleGenerator(std::uint32_t seed) : state_(seed) {}
  std::uint8_t NextByte() {
    state_ = state_ * 134775813u + 1u;
    return static_cast<std::uint8_t>((static_cast<std::uint64_t>(state_) * 256u) >> 32);
  }

 private:
  std::uint32_t state_;
};

}  // namespace

std::uint32_t ScrambleSeed() { return static_cast<std::uint32_t>(ZOR_SCRAMBLE_SEED); }

std::array<std::uint8_t, kKeyStreamSize> KeyStreamForSeed(std::uint32_t seed) {
  std::array<std::uint8_t, kKeyStreamSize> stream{};
  ScrambleGenerator generator(seed);
  for (std::uint8_t& b : stream) b = generator.NextByte();
  return stream;
}

void MakeKeyStream() { KeyStream = KeyStreamForSeed(ScrambleSeed()); }

void DescrambleText(std::string& s, const std::array<std::uint8_t, kKeyStreamSize>& stream) {
  // A length byte never exceeds 255; longer strings are not stored texts.
  const std::size_t length = s.size() > 255 ? 255 : s.size();
  for (std::size_t i = 1; i <= length; ++i) {
    s[i - 1] = static_cast<char>(static_cast<std::uint8_t>(s[i - 1]) ^ stream[length + i]);
  }
}

void DescrambleText(std::string& s) { DescrambleText(s, KeyStream); }

}  // namespace zor::testrun
