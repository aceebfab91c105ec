/*
 * Turns DOS colour numbers into SGR parameters, as 24-bit values from kEgaPalette or as ANSI
 * numbers reordered through kDosToAnsi. DetectColourMode picks the mode that callers then pass in.
 * kMono takes the 16-colour path here.
 */
#include "platform/terminal/colour_map.h"

#include <cstdlib>
#include <string_view>

namespace zor::platform::terminal {
namespace {

// Swaps bit 0 with bit 2, as blue and red trade places: 1 becomes 4 and 3 becomes 6.
constexpr std::array<int, 8> kDosToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

void AppendRgb(std::string& out, int selector, int dosColour) {
  const Rgb& c = kEgaPalette[static_cast<std::size_t>(dosColour & 15)];
  AppendNumber(out, selector);
  out += ";2;";
  AppendNumber(out, c.r);
  out += ';';
  AppendNumber(out, c.g);
  out += ';';
  AppendNumber(out, c.b);
}

}  // namespace

ColourMode DetectColourMode(int terminalColours, bool coloursKnown) {
  // A known count below 8 wins over COLORTERM.
  if (coloursKnown && terminalColours < 8) return ColourMode::kMono;
  const char* ct = std::getenv("COLORTERM");
  if (ct == nullptr) return ColourMode::kAnsi16;
  const std::string_view v(ct);
  return v == "truecolor" || v == "24bit" ? ColourMode::kTrueColor : ColourMode::kAnsi16;
}

int AnsiColour(int dosColour) {
  const int c = dosColour & 15;
  return kDosToAnsi[static_cast<std::size_t>(c & 7)] + (c & 8);
}

void AppendForegroundParams(std::string& out, int dosColour, ColourMode mode) {
  if (mode == ColourMode::kTrueColor) return AppendRgb(out, 38, dosColour);
  const int a = AnsiColour(dosColour);
  // DOS 4 is ANSI 1 and gives 31; DOS 12 is ANSI 9 and gives 91.
  AppendNumber(out, a < 8 ? 30 + a : 90 + a - 8);
}

void AppendBackgroundParams(std::string& out, int dosColour, ColourMode mode) {
  if (mode == ColourMode::kTrueColor) return AppendRgb(out, 48, dosColour);
  const int a = AnsiColour(dosColour);
  AppendNumber(out, a < 8 ? 40 + a : 100 + a - 8);
}

}  // namespace zor::platform::terminal
