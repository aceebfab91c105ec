/*
 * Decides whether a window can hold the text screen and builds the notice shown when it can't. The
 * message and the advice are wrapped separately to the window's width, then centred as one block
 * and returned as a single string of escape sequences and text. Widths are counted in characters,
 * not bytes, because the German text contains multi-byte UTF-8.
 */
#include "platform/terminal/small_screen_notice.h"

#include <algorithm>
#include <vector>

#include "platform/screen.h"


namespace zor::platform::terminal {
namespace {

std::size_t Width(const std::string& utf8) {
  std::size_t n = 0;
  // Continuation bytes (10xxxxxx) are skipped, so "ö", two bytes long, counts as 1.
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

bool HoldsTheScreen(int cols, int rows) { return cols >= kColumns && rows >= kRows; }

namespace {

// The text wrapped at words to the width, with a size such as "80 × 25"
// kept together as one word.
std::vector<std::string> Wrapped(const std::string& text, std::size_t width) {
  std::vector<std::string> words;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  for (std::size_t i = 1; i + 1 < words.size(); ++i) {
    if (words[i] != "×") continue;
    // "80", "×", "25" become the single word "80 × 25", and the two words merged into it are
    // removed.
    words[i - 1] += " × " + words[i + 1];
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(i), words.begin() + static_cast<std::ptrdiff_t>(i) + 2);
  }
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& word : words) {
    // The 1 is the joining space. A word wider than the window gets a line to itself, without an
    // empty line before it.
    if (!line.empty() && Width(line) + 1 + Width(word) > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::string TooSmallNotice(int cols, int rows) {
  // At least 1, since a negative width would turn into a huge unsigned one.
  const std::size_t width = static_cast<std::size_t>(std::max(cols, 1));
  std::vector<std::string> lines = Wrapped("Das Fenster ist zu klein: mindestens 80 × 25 Zeichen nötig (jetzt " +
                                               std::to_string(cols) + " × " + std::to_string(rows) + ").",
                                           width);
  // What to do about it, on a line of its own.
  for (std::string& l : Wrapped("Bitte das Fenster vergrößern oder mit Strg+C beenden.", width))
    lines.push_back(std::move(l));

  std::string out = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  // Three lines in 24 rows start at (24 - 3) / 2 + 1 = 11; a block taller than the window starts
  // at row 1.
  const int top = std::max(1, (rows - static_cast<int>(lines.size())) / 2 + 1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int row = top + static_cast<int>(i);
    // Lines below the bottom edge are dropped; with a row count of 0 nothing is.
    if (rows > 0 && row > rows) break;
    const int w = static_cast<int>(Width(lines[i]));
    const int col = std::max(1, (cols - w) / 2 + 1);
    out += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
    // A word wider than the window is cut at its edge (no autowrap).
    out += lines[i];
  }
  return out;
}

}  // namespace zor::platform::terminal
