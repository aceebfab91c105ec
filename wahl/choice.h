// The key-choice prompt for shell scripts: asks for one of the keys given on
// the command line and ends with the key's position as exit code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/line_console.h"

namespace zor::wahl {

inline constexpr std::size_t kMaxChoiceKeys = 9;

// The first command-line parameter (in the console's character set) as CP437,
// cut to nine characters.
std::string ChoiceKeysFromArgument(std::string_view argument, const platform::LineConsole& console);
// Only a–z become capitals; umlauts, digits and the rest stay as they are.
std::uint8_t UpperChoiceChar(std::uint8_t ch);
// "Ihre Wahl (J/N)? " for the keys "jn" (CP437).
std::string ChoicePrompt(std::string_view choiceKeys);
// Position 1…n of the first key whose capital equals pressedKey, else 0.
int FindChoice(std::string_view choiceKeys, std::uint8_t pressedKey);

// Prompts, waits for an allowed key and returns its position; 0 when the
// input ends before one came.
int AskChoice(std::string_view choiceKeys, platform::LineConsole& console);

// The whole program: no or an empty first parameter ends at once with 0.
int WahlMain(int argc, char** argv, platform::LineConsole& console);

}  // namespace zor::wahl
