/*
 * Reads a fixed ROM area through the platform layer and reduces it to a 16-bit sum.
 */
#include "analyse/shell/rom_check.h"

#include <vector>

#include "platform/rom.h"

namespace zor::shell {

std::uint16_t SumRomBytes(std::span<const std::uint8_t> rom) {
  std::uint16_t sum = 0;
  for (std::size_t i = 0; i < rom.size() && i < kRomLength; i += 4) sum = static_cast<std::uint16_t>(sum + rom[i]);
  return sum;
}

std::optional<std::uint16_t> RomChecksum() {
  std::vector<std::uint8_t> bytes;
  // A short read counts as a failure, because SumRomBytes would quietly sum fewer bytes and give a
  // different value.
  if (platform::ReadRom(kRomAddress, kRomLength, bytes) && bytes.size() >= kRomLength) return SumRomBytes(bytes);
  return std::nullopt;
}

std::uint16_t SuperuserChecksum() { return static_cast<std::uint16_t>(ZOR_SUPERUSER_CHECKSUM); }

}  // namespace zor::shell
