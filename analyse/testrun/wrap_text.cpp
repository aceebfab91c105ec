#include "analyse/testrun/wrap_text.h"

namespace zor::testrun {

namespace {

constexpr std::size_t kLineWidth = 76;

// Takes one line of at most 76 characters from the front of rest.
std::string TakeLine(std::string_view& rest, bool& fits) {
  std::size_t cut = kLineWidth;
  while (cut > 0 && rest[cut - 1] != ' ') --cut;
  if (cut == 0) {
    // No space to break at: cut inside the word rather than lose the text.
    fits = false;
    cut = kLineWidth;
  }
  std::string line(rest.substr(0, cut));
  rest.remove_prefix(cut);
  return line;
}

}  // namespace

WrappedText WrapText(std::string_view text) {
  WrappedText out;
  if (text.size() <= kLineWidth) {
    out.lines[0] = std::string(text);
    return out;
  }
  std::string_view rest = text;
  out.lines[0] = TakeLine(rest, out.fits);
  if (rest.size() <= kLineWidth) {
    out.lines[1] = std::string(rest);
    return out;
  }
  out.lines[1] = TakeLine(rest, out.fits);
  out.lines[2] = std::string(rest);
  if (out.lines[2].size() > kLastLineWidth) out.fits = false;
  return out;
}

}  // namespace zor::testrun
