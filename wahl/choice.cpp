#include "wahl/choice.h"

#include "platform/cp437.h"

namespace zor::wahl {
namespace {

constexpr unsigned kAcceptHz1 = 1000;
constexpr unsigned kAcceptHz2 = 2000;
constexpr unsigned kAcceptMs = 100;
constexpr unsigned kRejectHz = 200;
constexpr unsigned kRejectMs = 500;

// The low tone is a rejected key's only answer; where it cannot be heard the
// terminal bell stands in for it.
void RejectKey(platform::LineConsole& console) {
  console.Sound(kRejectHz);
  const bool rang = !console.ToneHeard();
  if (rang) console.RingBell();
  console.Delay(kRejectMs);
  console.NoSound();
  // A sound card that turned out to be missing only while the tone ran.
  if (!rang && !console.ToneHeard()) console.RingBell();
}

}  // namespace

std::string ChoiceKeysFromArgument(std::string_view argument, const platform::LineConsole& console) {
  std::string keys = console.ArgumentText(argument);
  if (keys.size() > kMaxChoiceKeys) keys.resize(kMaxChoiceKeys);
  return keys;
}

std::uint8_t UpperChoiceChar(std::uint8_t ch) {
  return (ch >= 'a' && ch <= 'z') ? static_cast<std::uint8_t>(ch - 'a' + 'A') : ch;
}

std::string ChoicePrompt(std::string_view choiceKeys) {
  std::string line = "Ihre Wahl (";
  for (std::size_t i = 0; i < choiceKeys.size(); ++i) {
    if (i > 0) line += '/';
    line += static_cast<char>(UpperChoiceChar(static_cast<std::uint8_t>(choiceKeys[i])));
  }
  line += ")? ";
  return line;
}

int FindChoice(std::string_view choiceKeys, std::uint8_t pressedKey) {
  for (std::size_t i = 0; i < choiceKeys.size(); ++i) {
    if (UpperChoiceChar(static_cast<std::uint8_t>(choiceKeys[i])) == pressedKey) {
      return static_cast<int>(i + 1);
    }
  }
  return 0;
}

int AskChoice(std::string_view choiceKeys, platform::LineConsole& console) {
  console.BeginInput();
  console.WriteText(ChoicePrompt(choiceKeys));
  for (;;) {
    std::uint8_t key = 0;
    if (!console.ReadKey(key)) {
      // Nobody can answer any more: finish the line and report "no choice".
      console.EndLine();
      return 0;
    }
    const std::uint8_t pressedKey = UpperChoiceChar(key);
    if (const int position = FindChoice(choiceKeys, pressedKey); position > 0) {
      console.WriteText(std::string(1, static_cast<char>(pressedKey)));
      console.EndLine();
      console.Sound(kAcceptHz1);
      console.Delay(kAcceptMs);
      console.Sound(kAcceptHz2);
      console.Delay(kAcceptMs);
      console.NoSound();
      return position;
    }
    // The keys of a paste are looked at together: a valid one among them
    // counts at once, and the rejected ones get one low tone between them.
    if (!console.KeyWaiting()) RejectKey(console);
  }
}

int WahlMain(int argc, char** argv, platform::LineConsole& console) {
  if (argc < 2 || argv[1] == nullptr || argv[1][0] == '\0') return 0;
  return AskChoice(ChoiceKeysFromArgument(argv[1], console), console);
}

}  // namespace zor::wahl
