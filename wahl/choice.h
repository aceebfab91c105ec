// The key-choice prompt for shell scripts: asks for one of the keys given on
// the command line and ends with the key's position as exit code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zor::wahl {

inline constexpr std::size_t kMaxChoiceKeys = 9;

// What the prompt needs of the machine: keys as the BIOS gives them (an
// extended key as 0 and then its scan code), teletype output and the speaker.
class ChoiceConsole {
 public:
  virtual ~ChoiceConsole() = default;
  // Called before the prompt is written, so no key typed early is echoed.
  virtual void BeginInput() {}
  // The next key character; false once no key can come any more (input closed).
  virtual bool ReadKey(std::uint8_t& ch) = 0;
  // CP437 text at the cursor; control codes show as their glyphs.
  virtual void WriteText(std::string_view cp437) = 0;
  // CR LF.
  virtual void EndLine() = 0;
  virtual void Sound(unsigned hz) = 0;
  virtual void NoSound() = 0;
  virtual void Delay(unsigned ms) = 0;
};

// The first command-line parameter (UTF-8) as CP437, cut to nine characters.
std::string ChoiceKeysFromArgument(std::string_view utf8);
// Only a–z become capitals; umlauts, digits and the rest stay as they are.
std::uint8_t UpperChoiceChar(std::uint8_t ch);
// "Ihre Wahl (J/N)? " for the keys "jn" (CP437).
std::string ChoicePrompt(std::string_view choiceKeys);
// Position 1…n of the first key whose capital equals pressedKey, else 0.
int FindChoice(std::string_view choiceKeys, std::uint8_t pressedKey);

// Prompts, waits for an allowed key and returns its position; 0 when the
// input ends before one came.
int AskChoice(std::string_view choiceKeys, ChoiceConsole& console);

// The whole program: no or an empty first parameter ends at once with 0.
int WahlMain(int argc, char** argv, ChoiceConsole& console);

}  // namespace zor::wahl
