#include "analyse/shell/command_line.h"

namespace zor::shell {

CommandLine ReadCommandLine(std::span<const std::string_view> args, RomChecksumSource romChecksum,
                            std::uint16_t superuserChecksum) {
  CommandLine result;
  for (const std::string_view arg : args) {
    if (arg == "/t" || arg == "/T") {
      result.soundOff = true;
    } else if (arg == "/Superuser") {
      const std::optional<std::uint16_t> sum = romChecksum != nullptr ? romChecksum() : std::nullopt;
      if (sum.has_value() && *sum == superuserChecksum) {
        result.superuser = true;
      } else {
        result.showUsage = true;
        return result;
      }
    } else if (arg == "--version") {
      result.showVersion = true;
      return result;
    } else {
      // "/?", "?", "/h", "/H", "--help" and anything unknown
      result.showUsage = true;
      return result;
    }
  }
  return result;
}

}  // namespace zor::shell
