#include "analyse/shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyse/shell/rom_check.h"

namespace zor::shell {
namespace {

constexpr std::uint16_t kCheck = 0x1234;
int romAsked = 0;
std::optional<std::uint16_t> MatchingRom() { ++romAsked; return kCheck; }
std::optional<std::uint16_t> OtherRom() { ++romAsked; return 0x4321; }
std::optional<std::uint16_t> UnreadableRom() { ++romAsked; return std::nullopt; }

struct Case {
  std::vector<std::string> args;
  RomChecksumSource rom;
  bool usage, soundOff, superuser;
  int romCalls;
};

// /T and /h count in either case, /Superuser only as spelled here, and only that spelling asks for
// the ROM. A wrong checksum and an unreadable ROM both lead to the usage text. Flags set before a
// bad argument stay: /T then /x gives usage and soundOff, /x then /T gives usage alone.
TEST(CommandLine, TableOfArguments) {
  // Far longer than any switch, yet it must count as just another unknown argument.
  const std::string longArg(100000, 'T');
  const Case cases[] = {
      {{}, MatchingRom, false, false, false, 0},
      {{"/t"}, MatchingRom, false, true, false, 0},
      {{"/T"}, MatchingRom, false, true, false, 0},
      {{"/T", "/t"}, MatchingRom, false, true, false, 0},
      {{"/?"}, MatchingRom, true, false, false, 0},
      {{"?"}, MatchingRom, true, false, false, 0},
      {{"/h"}, MatchingRom, true, false, false, 0},
      {{"/H"}, MatchingRom, true, false, false, 0},
      {{"/Superuser"}, MatchingRom, false, false, true, 1},
      {{"/Superuser", "/T"}, MatchingRom, false, true, true, 1},
      {{"/Superuser"}, OtherRom, true, false, false, 1},
      {{"/Superuser"}, UnreadableRom, true, false, false, 1},
      {{"/superuser"}, MatchingRom, true, false, false, 0},
      {{"/SUPERUSER"}, MatchingRom, true, false, false, 0},
      // the first help switch or unknown argument ends the reading
      {{"/h", "/Superuser"}, MatchingRom, true, false, false, 0},
      {{"/?", "/unbekannt"}, MatchingRom, true, false, false, 0},
      {{"/x", "/T"}, MatchingRom, true, false, false, 0},
      {{"/T", "/x"}, MatchingRom, true, true, false, 0},
      // whole arguments only
      {{"-t"}, MatchingRom, true, false, false, 0},
      {{"/TT"}, MatchingRom, true, false, false, 0},
      {{"/t "}, MatchingRom, true, false, false, 0},
      {{"T"}, MatchingRom, true, false, false, 0},
      {{""}, MatchingRom, true, false, false, 0},
      {{"/Superuser2"}, MatchingRom, true, false, false, 0},
      {{"\xff\xfe/T"}, MatchingRom, true, false, false, 0},
      {{longArg}, MatchingRom, true, false, false, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> args(c.args.begin(), c.args.end());
    romAsked = 0;
    const CommandLine result = ReadCommandLine(args, c.rom, kCheck);
    std::string what;
    // Cut to 20 characters so that longArg does not flood a failure message.
    for (const auto& a : c.args) what += "[" + a.substr(0, 20) + "]";
    EXPECT_EQ(result.showUsage, c.usage) << what;
    EXPECT_EQ(result.soundOff, c.soundOff) << what;
    EXPECT_EQ(result.superuser, c.superuser) << what;
    EXPECT_EQ(romAsked, c.romCalls) << what;
  }
}

TEST(CommandLine, VersionSwitchIsReadInOrder) {
  const struct {
    std::vector<std::string> args;
    bool version, usage, soundOff;
  } cases[] = {
      {{"--version"}, true, false, false},
      {{"/T", "--version"}, true, false, true},
      {{"--version", "/x"}, true, false, false},
      {{"/x", "--version"}, false, true, false},
      {{"--help", "--version"}, false, true, false},
      {{"--help"}, false, true, false},
      {{"--Version"}, false, true, false},
      {{"-version"}, false, true, false},
  };
  for (const auto& c : cases) {
    std::vector<std::string_view> args(c.args.begin(), c.args.end());
    const CommandLine result = ReadCommandLine(args, MatchingRom, kCheck);
    EXPECT_EQ(result.showVersion, c.version) << c.args[0];
    EXPECT_EQ(result.showUsage, c.usage) << c.args[0];
    EXPECT_EQ(result.soundOff, c.soundOff) << c.args[0];
  }
}

TEST(CommandLine, ManyArgumentsAreAllRead) {
  std::vector<std::string_view> args(10000, "/t");
  EXPECT_FALSE(ReadCommandLine(args, MatchingRom, kCheck).showUsage);
  // Placed last, so usage shows only if all 10000 arguments before it were read.
  args.push_back("/?");
  EXPECT_TRUE(ReadCommandLine(args, MatchingRom, kCheck).showUsage);
}

TEST(RomChecksum, SumsEveryFourthByteModulo65536) {
  std::vector<std::uint8_t> rom(kRomLength, 0);
  for (std::size_t i = 0; i < rom.size(); ++i)
    if (i % 4 != 0) rom[i] = 0xEE;  // never counted
  // The other offsets all hold 0xEE, so a sum of 0 shows that none of them was counted.
  EXPECT_EQ(SumRomBytes(rom), 0);

  for (std::size_t i = 0; i < rom.size(); i += 4) rom[i] = 0xFF;
  // 1024 counted bytes of 255 make 261120; less 3 * 65536 that leaves 64512.
  EXPECT_EQ(SumRomBytes(rom), (1024 * 255) % 65536);  // wraps around

  std::fill(rom.begin(), rom.end(), 0);
  rom[0] = 1;
  rom[4] = 2;
  // Offset 4092 is the last multiple of four and counts, 4095 does not: 1 + 2 + 200 = 203.
  rom[4092] = 200;
  rom[4095] = 99;
  EXPECT_EQ(SumRomBytes(rom), 203);
}

}  // namespace
}  // namespace zor::shell
