// The system ROM of the PC (the BIOS area at physical F8000h and around it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zor::platform {

inline constexpr std::uint32_t kSystemRomAddress = 0xF8000;

// Reads count bytes at the physical address from /dev/mem. False (and bytes
// empty) where /dev/mem cannot be opened or read in full.
bool ReadRom(std::uint32_t physicalAddress, std::size_t count, std::vector<std::uint8_t>& bytes);

}  // namespace zor::platform
