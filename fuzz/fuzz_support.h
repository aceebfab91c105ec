// What the fuzz targets share: a private working directory, the framing that
// cuts one input into several files, and key scripts for the headless backend.
//
// Framing: Part() takes a two-byte little-endian length and that many bytes
// (fewer where the input ends); Rest() takes whatever is left. A seed is
// therefore easy to write by hand: "\x05\x00hello" + "rest of the input".
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices.h"
#include "platform/headless/headless_backend.h"

namespace zor::fuzz {

// A fresh directory of our own becomes the current directory, once per
// process; it is removed when the fuzzer ends normally. It lies in memory
// (/dev/shm) where the machine has that: every run writes and replaces data
// files with their flushes, which on a disk cost more than the run itself.
inline void EnterPrivateDirectory() {
  static const bool entered = [] {
    std::error_code error;
    const std::filesystem::path memory = "/dev/shm";
    const bool inMemory = std::filesystem::is_directory(memory, error) && ::access(memory.c_str(), W_OK | X_OK) == 0;
    const std::filesystem::path base = inMemory ? memory : std::filesystem::temp_directory_path();
    std::string pattern = (base / "zor-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
      std::perror("zor fuzz: private directory");
      std::abort();
    }
    static std::string path = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    });
    return true;
  }();
  (void)entered;
}

// ZOR_FUZZ_STRICT=1 in the environment adds the checks of agreement between
// zordata's decompilers and compilers.
inline bool Strict() {
  static const bool strict = [] {
    const char* value = std::getenv("ZOR_FUZZ_STRICT");
    return value != nullptr && *value != '\0' && *value != '0';
  }();
  return strict;
}

inline void WriteFile(const char* name, std::string_view bytes) {
  std::FILE* f = std::fopen(name, "wb");
  if (f == nullptr) {
    std::perror(name);
    std::abort();
  }
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
}

inline void RemoveFile(const char* name) { std::remove(name); }

inline std::string ReadFile(const char* name) {
  std::string bytes;
  std::FILE* f = std::fopen(name, "rb");
  if (f == nullptr) return bytes;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, got);
  std::fclose(f);
  return bytes;
}

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : bytes_(reinterpret_cast<const char*>(data), size) {}

  bool Empty() const { return at_ >= bytes_.size(); }
  std::uint8_t Byte() {
    if (Empty()) return 0;
    return static_cast<std::uint8_t>(bytes_[at_++]);
  }
  std::uint16_t Word() {
    const std::uint16_t low = Byte();
    return static_cast<std::uint16_t>(low | (Byte() << 8));
  }
  std::string_view Part() {
    const std::size_t length = Word();
    return Take(length);
  }
  std::string_view Take(std::size_t length) {
    const std::string_view part = bytes_.substr(at_, length);
    at_ += part.size();
    return part;
  }
  std::string_view Rest() { return Take(bytes_.size()); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// The printer, whatever its port or file, as a device in memory: a printout
// of thousands of bytes is not thousands of writes to a file. Installed once.
inline std::vector<std::uint8_t>& MemoryPrinter() {
  static const std::shared_ptr<platform::FakeDeviceState> state = [] {
    auto shared = std::make_shared<platform::FakeDeviceState>();
    platform::SetDeviceOpener([shared](std::string_view, bool, int&) -> std::unique_ptr<platform::PrinterDevice> {
      return std::make_unique<platform::FakePrinterDevice>(shared);
    });
    return shared;
  }();
  return state->bytes;
}

// A session for one fuzz input: its failure (an early end is the rule here)
// not printed, and a program that waits for what never comes given up soon.
inline void QuietSession(platform::headless::HeadlessBackend& s) {
  s.SetQuiet(true);
  s.SetPatience(50);
}

// The most steps a script takes: every step is a round of the program's
// drawing, and a session of more keys reaches no state that this many do not
// (a dialogue is left with one or two), while it slows every run down.
inline constexpr std::size_t kMaxScriptSteps = 128;

// The keys and clicks a user can give, one script step per byte: digits,
// Enter, Esc, the letters of the dialogues and special functions, the
// extended keys, and a left click at a cell given by the next two bytes.
// Bytes past the first kMaxScriptSteps steps are not used.
inline void AddScript(platform::headless::HeadlessBackend& s, std::string_view bytes) {
  static constexpr struct {
    std::uint8_t ch, scan;
  } kKeys[] = {
      {'1', 2},  {'2', 3},  {'3', 4},  {'4', 5},  {'5', 6},  {'6', 7},  {'7', 8},  {'8', 9},  {'9', 10},
      {13, 28},  {27, 1},   {'J', 36}, {'N', 49}, {'S', 31}, {'A', 30}, {'U', 22}, {'H', 35}, {'K', 37},
      {'E', 18}, {'a', 30}, {'m', 50}, {'w', 17}, {' ', 57}, {9, 15},   {8, 14},   {0, 59},   {0, 72},
      {0, 80},   {0, 75},   {0, 77},   {0, 71},   {0, 79},   {0, 73},   {0, 81},   {0, 83},   {0, 15},
      {0, 37},   {0, 18},   {0, 38},   {'.', 52}, {'0', 11}, {0x84, 0}, {0xE1, 0}, {'z', 44},
  };
  constexpr std::size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];
  std::size_t steps = 0;
  for (std::size_t i = 0; i < bytes.size() && steps < kMaxScriptSteps; ++i, ++steps) {
    // Each step waits until the program has looked for input once without
    // finding any, as a user types after the screen is up: otherwise a
    // ClearKeys at the start of a dialogue would swallow the whole script.
    s.Expect([polls = 0]() mutable { return ++polls > 1; }, "the program waits for input");
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (b % (kKeyCount + 1) == kKeyCount) {
      const int col = 1 + (i + 1 < bytes.size() ? static_cast<std::uint8_t>(bytes[i + 1]) % 80 : 0);
      const int row = 1 + (i + 2 < bytes.size() ? static_cast<std::uint8_t>(bytes[i + 2]) % 25 : 0);
      i += 2;
      s.Click(col, row);
      continue;
    }
    const auto& k = kKeys[b % (kKeyCount + 1)];
    s.Key(k.ch, k.scan);
  }
}

}  // namespace zor::fuzz
