// The 16 colours of the PC text screen on a terminal: the exact EGA palette
// where the terminal takes 24-bit colour, else the terminal's 16 colours in
// the DOS order (DOS counts blue first, ANSI red first).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zor::platform::terminal {

// kMono: a terminal without colours; light backgrounds become reverse
// video and bright foregrounds bold, as on a monochrome screen.
enum class ColourMode { kAnsi16, kTrueColor, kMono };

// Truecolor when COLORTERM says so ("truecolor" or "24bit"); mono when the
// terminal's description gives it fewer than 8 colours (coloursKnown false:
// no description found).
ColourMode DetectColourMode(int terminalColours = 16, bool coloursKnown = false);

struct Rgb {
  std::uint8_t r, g, b;
};
inline constexpr std::array<Rgb, 16> kEgaPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// ANSI colour number 0–15 (8–15 the bright ones) of a DOS colour 0–15.
int AnsiColour(int dosColour);

// SGR parameters (without ESC [ and m) that select a DOS colour as
// foreground or background.
void AppendForegroundParams(std::string& out, int dosColour, ColourMode mode);
void AppendBackgroundParams(std::string& out, int dosColour, ColourMode mode);

}  // namespace zor::platform::terminal
