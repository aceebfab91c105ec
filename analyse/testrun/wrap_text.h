// How the question screen breaks a question text into its three lines. The
// data compiler checks every text with the same routine.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zor::testrun {

struct WrappedText {
  std::array<std::string, 3> lines;  // lines 1 and 2 at most 76 characters
  // False when a line had to be cut inside a word (no space within 76
  // characters) or line 3 is too long for its row.
  bool fits = true;
};

// Line 1 takes the first 76 characters backed off to the last space among
// them (the line keeps that space), line 2 the same from there, line 3 the
// rest.
WrappedText WrapText(std::string_view text);

// The widest line 3 that still fits the row after its leading blank.
inline constexpr std::size_t kLastLineWidth = 77;

}  // namespace zor::testrun
