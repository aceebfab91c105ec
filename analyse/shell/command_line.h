// The command line of analyse. Each argument is compared as a whole and
// case-sensitively; the first one that asks for the usage page (or for the
// version, --version) ends the reading, so later arguments are never looked
// at. --help is one of the arguments that bring up the usage page.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zor::shell {

struct CommandLine {
  bool showUsage = false;  // a help switch, an unknown argument or a refused /Superuser
  bool soundOff = false;   // /t or /T
  bool superuser = false;  // /Superuser with a matching ROM sum
  bool showVersion = false;  // --version
};

// The ROM sum of this machine, or nothing where the ROM cannot be read.
using RomChecksumSource = std::optional<std::uint16_t> (*)();

// Reads the arguments (argv without the program name). romChecksum is asked
// only when /Superuser comes up; it passes when it equals superuserChecksum.
CommandLine ReadCommandLine(std::span<const std::string_view> args, RomChecksumSource romChecksum,
                            std::uint16_t superuserChecksum);

}  // namespace zor::shell
