// The BIOS keyboard: is a key waiting, read one. An extended key is read as
// 0 and then its scan code, as DOS programs expect.
#pragma once

#include <cstdint>

#include "platform/backend.h"

namespace zor::platform {

// True if a key is waiting. Only looks: never waits, however often it is
// asked.
bool KeyPressed();
// The one wait of a polling loop that found neither a key nor a mouse change
// to act on: shows the screen, then blocks until input arrives or a short
// while has passed (longer the longer nothing happens). Returns at once when
// a key is waiting.
void WaitForInput();
// Waits for a key. Returns its character, or 0 for an extended key, whose scan
// code the next call returns.
std::uint8_t ReadKey();
// Waits for a key and returns it whole.
KeyStroke ReadKeyStroke();
// Drops every key that is waiting.
void FlushKeys();

}  // namespace zor::platform
