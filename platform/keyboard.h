// The BIOS keyboard: is a key waiting, read one. An extended key is read as
// 0 and then its scan code, as DOS programs expect.
#pragma once

#include <cstdint>

#include "platform/backend.h"

namespace zor::platform {

// True if a key is waiting (polls the backend; idles briefly when none is).
bool KeyPressed();
// Waits for a key. Returns its character, or 0 for an extended key, whose scan
// code the next call returns.
std::uint8_t ReadKey();
// Waits for a key and returns it whole.
KeyStroke ReadKeyStroke();
// Drops every key that is waiting.
void FlushKeys();

}  // namespace zor::platform
