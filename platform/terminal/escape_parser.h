// Splits control sequences that terminals send for keys and mouse reports:
// CSI (ESC [ or 0x9B) and SS3 (ESC O or 0x8F) with numeric parameters.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zor::platform::terminal {

struct EscapeSequence {
  enum class Kind { kCsi, kSs3 };
  Kind kind = Kind::kCsi;
  // '<', '?', '>' or '=' right after the introducer; '[' for the Linux
  // console's ESC [ [ A … E; 'X' for a legacy mouse report (ESC [ M b x y,
  // its three bytes minus 32 in params).
  char prefix = 0;
  char final = 0;
  std::array<int, 8> params{};  // missing parameters are 0
  int count = 0;                // parameters given (an empty one before a ; counts)
  std::size_t length = 0;       // bytes of the whole sequence
};

enum class ParseStatus { kComplete, kIncomplete, kInvalid };

// bytes starts with an introducer (ESC [, ESC O, 0x9B or 0x8F). On kComplete
// the sequence is filled in; on kInvalid seq.length says how many bytes the
// broken sequence covers (to be dropped); kIncomplete means more may follow.
ParseStatus ParseEscape(std::string_view bytes, EscapeSequence& seq);

// Longest sequence we wait for; anything longer is junk.
inline constexpr std::size_t kMaxSequenceLength = 48;
// Longest control string (OSC, DCS, APC …) held whole; the rest of a longer
// one is skipped up to its end.
inline constexpr std::size_t kMaxStringLength = 4096;

}  // namespace zor::platform::terminal
