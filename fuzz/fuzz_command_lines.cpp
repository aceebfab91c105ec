// The command lines of analyse and wahl: any arguments. analyse reads them
// as its switches say (against a model of its rules, with or without a
// matching ROM sum); wahl asks for the keys of its first argument and ends
// with the position of the first allowed key typed, or 0.
//
// Input: a byte of flags (bit 0: the ROM sum matches, bit 1: the ROM cannot
// be read), Part() wahl's typed keys, the rest the arguments, split at NUL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "analyse/shell/command_line.h"
#include "analyse/shell/usage.h"
#include "fuzz/fuzz_support.h"
#include "platform/cp437.h"
#include "platform/line_console.h"
#include "wahl/choice.h"

namespace {

constexpr std::uint16_t kSum = 0x7A3B;
bool romMatches = false;
bool romUnreadable = false;
std::optional<std::uint16_t> Rom() {
  if (romUnreadable) return std::nullopt;
  return romMatches ? kSum : static_cast<std::uint16_t>(kSum ^ 1);
}

// The rules of analyse's command line, written out.
zor::shell::CommandLine Model(const std::vector<std::string>& args) {
  zor::shell::CommandLine want;
  for (const std::string& a : args) {
    if (a == "/t" || a == "/T") {
      want.soundOff = true;
      continue;
    }
    if (a == "/Superuser" && romMatches && !romUnreadable) {
      want.superuser = true;
      continue;
    }
    if (a == "--version") {
      want.showVersion = true;
    } else {
      want.showUsage = true;
    }
    break;
  }
  return want;
}

class ScriptedConsole : public zor::platform::LineConsole {
 public:
  explicit ScriptedConsole(std::string_view keys) : keys_(keys) {}
  bool ReadKey(std::uint8_t& ch) override {
    if (at_ >= keys_.size()) return false;
    ch = static_cast<std::uint8_t>(keys_[at_++]);
    return true;
  }
  void WriteText(std::string_view) override {}
  void EndLine() override {}
  void Sound(unsigned) override {}
  void NoSound() override {}
  void Delay(unsigned) override {}
  std::size_t Read() const { return at_; }

 private:
  std::string_view keys_;
  std::size_t at_ = 0;
};

std::uint8_t Upper(std::uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 32) : c; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zor::fuzz::Input in(data, size);
  const std::uint8_t flags = in.Byte();
  romMatches = (flags & 1) != 0;
  romUnreadable = (flags & 2) != 0;
  const std::string_view typed = in.Part();
  const std::string_view rest = in.Rest();

  std::vector<std::string> args = {"analyse"};
  for (std::size_t from = 0; from <= rest.size() && !rest.empty();) {
    const std::size_t end = std::min(rest.find('\0', from), rest.size());
    args.emplace_back(rest.substr(from, end - from));
    from = end + 1;
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(args.size());

  const std::vector<std::string_view> given = zor::shell::ProgramArguments(argc, argv.data());
  if (given.size() != args.size() - 1) std::abort();
  const zor::shell::CommandLine got = zor::shell::ReadCommandLine(given, Rom, kSum);
  const zor::shell::CommandLine want = Model(std::vector<std::string>(args.begin() + 1, args.end()));
  if (got.showUsage != want.showUsage || got.soundOff != want.soundOff || got.superuser != want.superuser ||
      got.showVersion != want.showVersion)
    std::abort();

  // wahl with the same arguments: the first allowed key typed decides.
  ScriptedConsole console(typed);
  const int code = zor::wahl::WahlMain(argc, argv.data(), console);
  std::string keys = argc >= 2 ? zor::platform::Utf8ToCp437(args[1]) : std::string();
  if (keys.size() > zor::wahl::kMaxChoiceKeys) keys.resize(zor::wahl::kMaxChoiceKeys);
  int expected = 0;
  std::size_t read = 0;
  for (std::size_t i = 0; i < typed.size() && expected == 0 && !keys.empty(); ++i) {
    ++read;
    const std::uint8_t key = Upper(static_cast<std::uint8_t>(typed[i]));
    for (std::size_t k = 0; k < keys.size() && expected == 0; ++k)
      if (Upper(static_cast<std::uint8_t>(keys[k])) == key) expected = static_cast<int>(k + 1);
  }
  if (code != expected || console.Read() != read) std::abort();
  return 0;
}
