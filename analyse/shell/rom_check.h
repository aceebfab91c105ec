// The superuser check: a sum over the system ROM that only the machine the
// program was set up for produces.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace zor::shell {

// Physical address and length of the ROM area that is summed.
inline constexpr std::uint32_t kRomAddress = 0xF8000;
inline constexpr std::size_t kRomLength = 4096;

// Every fourth byte of the area (offsets 0, 4, … 4092), unsigned, modulo 65536.
std::uint16_t SumRomBytes(std::span<const std::uint8_t> rom);

// The sum for this machine; nothing where the ROM cannot be read.
std::optional<std::uint16_t> RomChecksum();

// The value of the build setting ZOR_SUPERUSER_CHECKSUM.
std::uint16_t SuperuserChecksum();

}  // namespace zor::shell
