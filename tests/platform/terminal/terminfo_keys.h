// Key strings of a terminal's terminfo entry, kept apart from term.h's macros.
#pragma once

#include <optional>
#include <string>

namespace zor::testing {

// The capability's string in the entry of `term`; nullopt if the entry or
// the capability is missing.
std::optional<std::string> TerminfoString(const char* term, const char* capability);

}  // namespace zor::testing
