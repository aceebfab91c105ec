#include "platform/terminal/key_table.h"

#include <array>

#include "platform/scan_codes.h"

namespace zor::platform::terminal {
namespace {

// The letters' scan codes are also the Alt-letter and Ctrl-letter codes.
using keys::kLetterScan;

enum class Key {
  kNone, kUp, kDown, kRight, kLeft, kHome, kEnd, kPgUp, kPgDn, kIns, kDel,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12, kBackTab,
};

// Scan codes per key: plain (and shifted for the cursor block), with Ctrl,
// with Alt, with Shift.
struct Codes {
  std::uint8_t plain, ctrl, alt, shift;
};

Codes CodesOf(Key key) {
  switch (key) {
    case Key::kUp: return {72, 141, 152, 72};
    case Key::kDown: return {80, 145, 160, 80};
    case Key::kRight: return {77, 116, 157, 77};
    case Key::kLeft: return {75, 115, 155, 75};
    case Key::kHome: return {71, 119, 151, 71};
    case Key::kEnd: return {79, 117, 159, 79};
    case Key::kPgUp: return {73, 132, 153, 73};
    case Key::kPgDn: return {81, 118, 161, 81};
    case Key::kIns: return {82, 146, 162, 82};
    case Key::kDel: return {83, 147, 163, 83};
    case Key::kF11: return {133, 137, 139, 135};
    case Key::kF12: return {134, 138, 140, 136};
    case Key::kBackTab: return {15, 148, 165, 15};
    default: {
      const auto n = static_cast<std::uint8_t>(static_cast<int>(key) - static_cast<int>(Key::kF1));
      return {static_cast<std::uint8_t>(59 + n), static_cast<std::uint8_t>(94 + n),
              static_cast<std::uint8_t>(104 + n), static_cast<std::uint8_t>(84 + n)};
    }
  }
}

// Numbered keys: ESC [ n ~ (xterm, VTE, Linux console, tmux, screen) and
// ESC [ n $ ^ @ (rxvt). 25–34 are the shifted F3–F10 of rxvt and the
// Linux console.
struct Numbered {
  int number;
  Key key;
  int modifiers;
};
constexpr std::array<Numbered, 28> kNumbered = {{
    {1, Key::kHome, 0}, {2, Key::kIns, 0}, {3, Key::kDel, 0}, {4, Key::kEnd, 0},
    {5, Key::kPgUp, 0}, {6, Key::kPgDn, 0}, {7, Key::kHome, 0}, {8, Key::kEnd, 0},
    {11, Key::kF1, 0}, {12, Key::kF2, 0}, {13, Key::kF3, 0}, {14, Key::kF4, 0}, {15, Key::kF5, 0},
    {17, Key::kF6, 0}, {18, Key::kF7, 0}, {19, Key::kF8, 0}, {20, Key::kF9, 0}, {21, Key::kF10, 0},
    {23, Key::kF11, 0}, {24, Key::kF12, 0},
    {25, Key::kF3, kShift}, {26, Key::kF4, kShift}, {28, Key::kF5, kShift}, {29, Key::kF6, kShift},
    {31, Key::kF7, kShift}, {32, Key::kF8, kShift}, {33, Key::kF9, kShift}, {34, Key::kF10, kShift},
}};

// Keys named by the final byte alone (CSI and SS3 alike).
struct Lettered {
  char final;
  Key key;
  int modifiers;
};
constexpr std::array<Lettered, 16> kLettered = {{
    {'A', Key::kUp, 0}, {'B', Key::kDown, 0}, {'C', Key::kRight, 0}, {'D', Key::kLeft, 0},
    {'H', Key::kHome, 0}, {'F', Key::kEnd, 0},
    {'P', Key::kF1, 0}, {'Q', Key::kF2, 0}, {'R', Key::kF3, 0}, {'S', Key::kF4, 0},
    {'Z', Key::kBackTab, 0},
    // rxvt: ESC [ a–d shifted arrows; ESC O a–d with Ctrl (fixed below).
    {'a', Key::kUp, kShift}, {'b', Key::kDown, kShift}, {'c', Key::kRight, kShift}, {'d', Key::kLeft, kShift},
    {'E', Key::kNone, 0},  // keypad 5 without Num Lock: no key on the PC either
}};

// The Linux console's F1–F5: ESC [ [ A … E.
constexpr std::array<Key, 5> kConsoleF = {Key::kF1, Key::kF2, Key::kF3, Key::kF4, Key::kF5};

// Application keypad (SS3 j … y, M): the characters of the keys.
std::optional<KeyStroke> KeypadKey(char final) {
  constexpr std::string_view kKeys = "*+,-./0123456789";
  if (final == 'M') return KeyStroke{13, 28};
  if (final == 'X') return KeyStroke{'=', 0};
  if (final >= 'j' && final <= 'y') return KeyStroke{static_cast<std::uint8_t>(kKeys[static_cast<std::size_t>(final - 'j')]), 0};
  return std::nullopt;
}

KeyStroke Extended(Key key, int modifiers) {
  const Codes c = CodesOf(key);
  if (modifiers & kAlt) return {0, c.alt};
  if (modifiers & kCtrl) return {0, c.ctrl};
  if (modifiers & kShift) return {0, c.shift};
  return {0, c.plain};
}

// xterm puts the modifiers in a parameter as value − 1.
// Meta (8) counts as Alt.
int ModifierParam(int value) {
  if (value < 2 || value > 16) return 0;
  const int m = value - 1;
  return (m & 7) | ((m & 8) ? kAlt : 0);
}

}  // namespace

KeyStroke PlainKey(std::uint8_t byte) {
  switch (byte) {
    case 0: return {0, 3};  // Ctrl-@
    case 8: case 127: return {8, 14};
    case 9: return {9, 15};
    case 10: return {10, 28};  // Ctrl-Enter
    case 13: return {13, 28};
    case 27: return {27, 1};
    case 28: return {28, 43};
    case 29: return {29, 27};
    case 30: return {30, 7};
    case 31: return {31, 12};
    case ' ': return {' ', 57};
    default: break;
  }
  if (byte >= 1 && byte <= 26) return {byte, kLetterScan[byte - 1u]};
  return {byte, 0};
}

std::optional<KeyStroke> AltKey(std::uint8_t byte) {
  if (byte >= 'a' && byte <= 'z') return KeyStroke{0, kLetterScan[byte - 'a']};
  if (byte >= 'A' && byte <= 'Z') return KeyStroke{0, kLetterScan[byte - 'A']};
  if (byte >= '1' && byte <= '9') return KeyStroke{0, static_cast<std::uint8_t>(120 + (byte - '1'))};
  switch (byte) {
    case '0': return KeyStroke{0, 129};
    case '-': return KeyStroke{0, 130};
    case '=': return KeyStroke{0, 131};
    case 13: case 10: return KeyStroke{0, 28};
    // ESC Tab is the Linux console's Shift-Tab; Alt-Tab seldom reaches a
    // program in a terminal, and back-tab is what forms need.
    case 9: return KeyStroke{0, 15};
    case 8: case 127: return KeyStroke{0, 14};
    default: return std::nullopt;
  }
}

std::optional<KeyStroke> SequenceKey(const EscapeSequence& seq, int extraModifiers) {
  if (seq.prefix == '[') {
    if (seq.final < 'A' || seq.final > 'E') return std::nullopt;
    return Extended(kConsoleF[static_cast<std::size_t>(seq.final - 'A')], extraModifiers);
  }
  if (seq.prefix != 0) return std::nullopt;  // replies, mouse, private sequences

  const char f = seq.final;
  if (f == '~' || f == '$' || f == '^' || f == '@') {
    if (seq.count < 1) return std::nullopt;
    int mods = extraModifiers;
    if (f == '$') mods |= kShift;
    if (f == '^') mods |= kCtrl;
    if (f == '@') mods |= kCtrl | kShift;
    if (seq.count >= 2) mods |= ModifierParam(seq.params[1]);
    for (const Numbered& n : kNumbered)
      if (n.number == seq.params[0]) return Extended(n.key, mods | n.modifiers);
    return std::nullopt;
  }

  const bool ss3 = seq.kind == EscapeSequence::Kind::kSs3;
  if (ss3) {
    if (auto k = KeypadKey(f)) return k;
  }
  for (const Lettered& l : kLettered) {
    if (l.final != f) continue;
    if (l.key == Key::kNone) return std::nullopt;
    int mods = extraModifiers | l.modifiers;
    if (ss3 && f >= 'a' && f <= 'd') mods = (mods & ~kShift) | kCtrl;  // rxvt Ctrl-arrows
    // ESC [ 1 ; 5 D (xterm), ESC O 5 P (older xterm: the modifier alone).
    if (seq.count >= 2 && seq.params[0] > 1) return std::nullopt;  // a cursor report, not a key
    if (seq.count >= 2) mods |= ModifierParam(seq.params[1]);
    else if (seq.count == 1 && ss3) mods |= ModifierParam(seq.params[0]);
    else if (seq.count == 1 && seq.params[0] != 1) return std::nullopt;  // e.g. ESC [ 2 A is no key
    return Extended(l.key, mods);
  }
  return std::nullopt;
}

}  // namespace zor::platform::terminal
