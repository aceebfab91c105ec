// Whether the terminal repeats any character with REP (ESC [ n b): many set
// TERM=xterm-256color, whose entry has it, and repeat nothing or ASCII only.
// So the terminal is asked: one ░ and one repeat at a known place, then the
// cursor position. Only a cursor two columns on says it repeated the ░.
#pragma once

#include <string>

#include "platform/terminal/input_decoder.h"

namespace zor::platform::terminal {

// Written on the freshly entered screen, which the first frame clears.
std::string RepeatProbeBytes();
bool RepeatProbeSaysRepeats(const CursorReport& answer);

}  // namespace zor::platform::terminal
