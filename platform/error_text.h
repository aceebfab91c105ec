// The reason of a failed file or device operation in German words, for the
// messages that tell a user why a printer file or an export could not be
// written. errno values without a text of their own get a general one with
// their number.
#pragma once

#include <string>

namespace zor::platform {

// CP437, at most 60 characters (one line of a message box).
std::string GermanErrorText(int error);

}  // namespace zor::platform
