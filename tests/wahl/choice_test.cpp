#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "wahl/choice.h"

namespace {

using namespace zor::literals;
using zor::wahl::AskChoice;
using zor::wahl::WahlMain;

// Keys from a script, everything else written down in order: "text:…" (UTF-8),
// "CRLF", "sound 1000", "delay 100", "nosound". Each key is typed on its own
// (the scan code of an extended key comes with its 0), or all of them come
// at once as a paste.
class ScriptedConsole : public zor::platform::LineConsole {
 public:
  explicit ScriptedConsole(std::string_view cp437Keys, bool pasted = false)
      : keys_(cp437Keys.begin(), cp437Keys.end()), pasted_(pasted) {}

  bool ReadKey(std::uint8_t& ch) override {
    ++reads_;
    if (keys_.empty()) return false;
    ch = static_cast<std::uint8_t>(keys_.front());
    keys_.pop_front();
    scanFollows_ = ch == 0;
    return true;
  }
  bool KeyWaiting() override { return !keys_.empty() && (pasted_ || scanFollows_); }
  void WriteText(std::string_view cp437) override { log_.push_back("text:" + zor::platform::Cp437ToUtf8(cp437)); }
  void EndLine() override { log_.push_back("CRLF"); }
  void Sound(unsigned hz) override { log_.push_back("sound " + std::to_string(hz)); }
  void NoSound() override { log_.push_back("nosound"); }
  void Delay(unsigned ms) override { log_.push_back("delay " + std::to_string(ms)); }
  bool ToneHeard() override { return toneHeard_; }
  void RingBell() override { log_.push_back("bell"); }
  void SetToneHeard(bool heard) { toneHeard_ = heard; }

  const std::vector<std::string>& Log() const { return log_; }
  std::size_t KeysLeft() const { return keys_.size(); }
  int Reads() const { return reads_; }

 private:
  std::deque<char> keys_;
  bool pasted_ = false;
  bool scanFollows_ = false;
  std::vector<std::string> log_;
  int reads_ = 0;
  bool toneHeard_ = true;
};

const std::vector<std::string> kLow = {"sound 200", "delay 500", "nosound"};
const std::vector<std::string> kHigh = {"sound 1000", "delay 100", "sound 2000", "delay 100", "nosound"};

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

int RunWahl(std::string_view utf8Argument, ScriptedConsole& console) {
  std::string arg(utf8Argument);
  char name[] = "wahl";
  char* argv[] = {name, arg.data(), nullptr};
  return WahlMain(2, argv, console);
}

struct Case {
  const char* name;
  const char* argument;            // UTF-8, as the shell passes it
  std::string_view keys;           // CP437 key characters, 0 before a scan code
  int exitCode;
  std::vector<std::string> log;
  std::size_t keysLeft = 0;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ChoiceCases : public ::testing::TestWithParam<Case> {};

TEST_P(ChoiceCases, PromptKeysTonesAndExitCode) {
  const Case& c = GetParam();
  ScriptedConsole console(c.keys);
  EXPECT_EQ(RunWahl(c.argument, console), c.exitCode);
  EXPECT_EQ(console.Log(), c.log);
  EXPECT_EQ(console.KeysLeft(), c.keysLeft) << "keys after the accepted one stay unread";
}

INSTANTIATE_TEST_SUITE_P(
    Wahl, ChoiceCases,
    ::testing::Values(
        Case{"SecondKey", "abc", "b", 2, Concat({{"text:Ihre Wahl (A/B/C)? ", "text:B", "CRLF"}, kHigh})},
        Case{"WrongKeyBeepsLowAndWaits", "abc", "db", 2,
             Concat({{"text:Ihre Wahl (A/B/C)? "}, kLow, {"text:B", "CRLF"}, kHigh})},
        Case{"CapitalKeyPressed", "jn", "N", 2, Concat({{"text:Ihre Wahl (J/N)? ", "text:N", "CRLF"}, kHigh})},
        Case{"OnlyNineKeysCount", "ABCDEFGHIJK", "jKi", 9,
             Concat({{"text:Ihre Wahl (A/B/C/D/E/F/G/H/I)? "}, kLow, kLow, {"text:I", "CRLF"}, kHigh})},
        Case{"FirstMatchWins", "aba", "a", 1, Concat({{"text:Ihre Wahl (A/B/A)? ", "text:A", "CRLF"}, kHigh})},
        Case{"UmlautOnlyAsItself", "1ä", "Ää"_cp, 2,
             Concat({{"text:Ihre Wahl (1/ä)? "}, kLow, {"text:ä", "CRLF"}, kHigh})},
        Case{"SingleKeyNoSlash", "x", "X", 1, Concat({{"text:Ihre Wahl (X)? ", "text:X", "CRLF"}, kHigh})},
        // ↑ is 0 then scan code 72 ('H'), which come together: one low beep, then j.
        Case{"CursorKeyOneLowBeep", "jn", std::string_view("\0\x48j", 3), 1,
             Concat({{"text:Ihre Wahl (J/N)? "}, kLow, {"text:J", "CRLF"}, kHigh})},
        // …and none when the scan-code character is one of the keys.
        Case{"ScanCodeCharacterCanMatch", "h", std::string_view("\0\x48", 2), 1,
             Concat({{"text:Ihre Wahl (H)? ", "text:H", "CRLF"}, kHigh})},
        Case{"DigitsAndPunctuationAsThemselves", "1?-", "-", 3,
             Concat({{"text:Ihre Wahl (1/?/-)? ", "text:-", "CRLF"}, kHigh})},
        Case{"MoreKeysStayUnread", "ab", "xbab", 2,
             Concat({{"text:Ihre Wahl (A/B)? "}, kLow, {"text:B", "CRLF"}, kHigh}), 2},
        // Input ends: the line is finished and nothing was chosen.
        Case{"InputEndsWithoutKey", "abc", "", 0, {"text:Ihre Wahl (A/B/C)? ", "CRLF"}},
        Case{"InputEndsAfterWrongKeys", "abc", "dd", 0,
             Concat({{"text:Ihre Wahl (A/B/C)? "}, kLow, kLow, {"CRLF"}})},
        // A control character given as a key is echoed as its glyph, never raw.
        Case{"EscapeKeyShownAsGlyph", "\x1bq", "\x1b", 1,
             Concat({{"text:Ihre Wahl (←/Q)? ", "text:←", "CRLF"}, kHigh})}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Wahl, APasteOfWrongKeysAndAValidOneCountsAtOnce) {
  ScriptedConsole console(std::string(40, 'x') + "n" + "j", /*pasted=*/true);
  EXPECT_EQ(RunWahl("jn", console), 2);
  EXPECT_EQ(console.Log(), Concat({{"text:Ihre Wahl (J/N)? ", "text:N", "CRLF"}, kHigh}));
  EXPECT_EQ(console.KeysLeft(), 1u);
}

TEST(Wahl, APasteOfWrongKeysOnlyGetsOneLowTone) {
  ScriptedConsole console(std::string(40, 'x'), /*pasted=*/true);
  EXPECT_EQ(RunWahl("jn", console), 0);
  EXPECT_EQ(console.Log(), Concat({{"text:Ihre Wahl (J/N)? "}, kLow, {"CRLF"}}));
}

TEST(Wahl, NoParameterEndsAtOnceWithoutOutput) {
  ScriptedConsole console("a");
  char name[] = "wahl";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(WahlMain(1, argv, console), 0);
  EXPECT_TRUE(console.Log().empty());
  EXPECT_EQ(console.Reads(), 0);
}

TEST(Wahl, EmptyParameterEndsAtOnceWithoutOutput) {
  ScriptedConsole console("a");
  EXPECT_EQ(RunWahl("", console), 0);
  EXPECT_TRUE(console.Log().empty());
  EXPECT_EQ(console.Reads(), 0);
}

TEST(Wahl, OnlyTheFirstParameterCounts) {
  ScriptedConsole console("cb");
  std::string first = "ab", second = "cd";
  char name[] = "wahl";
  char* argv[] = {name, first.data(), second.data(), nullptr};
  EXPECT_EQ(WahlMain(3, argv, console), 2);
  EXPECT_EQ(console.Log(), Concat({{"text:Ihre Wahl (A/B)? "}, kLow, {"text:B", "CRLF"}, kHigh}));
}

TEST(Wahl, ArgumentIsCutToNineCharactersNotBytes) {
  const ScriptedConsole console("");  // a UTF-8 terminal
  EXPECT_EQ(zor::wahl::ChoiceKeysFromArgument("äöüÄÖÜßab12", console), "äöüÄÖÜßab"_cp);
  EXPECT_EQ(zor::wahl::ChoiceKeysFromArgument("1ä", console), "1ä"_cp);
}

// The low tone is the only answer to a wrong key: where it cannot be heard,
// the terminal bell rings instead, once per wrong key, and a right key stays
// without one.
TEST(Wahl, ARejectedKeyRingsTheBellWhereNoToneIsHeard) {
  ScriptedConsole console("dxb");
  console.SetToneHeard(false);
  EXPECT_EQ(RunWahl("abc", console), 2);
  const std::vector<std::string> lowWithBell = {"sound 200", "bell", "delay 500", "nosound"};
  EXPECT_EQ(console.Log(), Concat({{"text:Ihre Wahl (A/B/C)? "}, lowWithBell, lowWithBell, {"text:B", "CRLF"}, kHigh}));
}

TEST(Wahl, OnlyAsciiLettersAreUpperCased) {
  for (int c = 0; c < 256; ++c) {
    const auto ch = static_cast<std::uint8_t>(c);
    const std::uint8_t expected = (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 32) : ch;
    EXPECT_EQ(zor::wahl::UpperChoiceChar(ch), expected) << c;
  }
}

}  // namespace
