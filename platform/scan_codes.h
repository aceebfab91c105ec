// Scan codes of the PC keyboard as the BIOS delivers them: an extended key is
// read as 0 and then one of these.
#pragma once

#include <array>
#include <cstdint>

namespace zor::platform::keys {

inline constexpr std::uint8_t kEnter = 13, kEsc = 27, kTab = 9, kBackspace = 8;
inline constexpr std::uint8_t kF1 = 59, kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
inline constexpr std::uint8_t kHome = 71, kEnd = 79, kPgUp = 73, kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr std::uint8_t kShiftTab = 15, kCtrlLeft = 115, kCtrlRight = 116;

// The scan codes of the letter keys A..Z (also the codes of Alt+letter).
inline constexpr std::array<std::uint8_t, 26> kLetterScan = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A–M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N–Z
};

// The scan code of a letter key (either case), 0 for anything else.
constexpr std::uint8_t LetterScan(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return 0;
  return kLetterScan[static_cast<std::size_t>(letter - 'A')];
}

}  // namespace zor::platform::keys
