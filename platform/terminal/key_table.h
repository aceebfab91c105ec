// The DOS keyboard's codes for what terminals send: (character, scan code)
// as the PC BIOS delivers them.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/backend.h"
#include "platform/terminal/escape_parser.h"

namespace zor::platform::terminal {

// Modifier bits as xterm encodes them (parameter value − 1).
inline constexpr int kShift = 1;
inline constexpr int kAlt = 2;
inline constexpr int kCtrl = 4;

// A single byte below 128 on its own: control keys, Enter, Tab, Backspace,
// Esc, printable ASCII.
KeyStroke PlainKey(std::uint8_t byte);

// Alt with an ASCII key (ESC prefix or 8-bit meta): letters, digits, '-',
// '=', Enter, Tab, Backspace. Nothing for keys the PC has no Alt code for.
std::optional<KeyStroke> AltKey(std::uint8_t byte);

// A complete CSI or SS3 sequence as a key (with extraModifiers added, for an
// ESC prefix in front of it). Nothing for sequences that are no key.
std::optional<KeyStroke> SequenceKey(const EscapeSequence& seq, int extraModifiers = 0);

}  // namespace zor::platform::terminal
