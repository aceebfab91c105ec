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
// The same, but never longer than ms.
void WaitForInputAtMost(unsigned ms);
// Waits for a key. Returns its character, or 0 for an extended key, whose scan
// code the next call returns.
std::uint8_t ReadKey();
// Waits for a key and returns it whole.
KeyStroke ReadKeyStroke();
// Drops every key that is waiting.
void FlushKeys();

// Ctrl+C as typed (a pasted character 3 has no scan code).
inline bool IsInterruptKey(KeyStroke key) { return key.ch == 3 && key.scan == 46; }
// Where a typed Ctrl+C goes instead of the program's key reads, wherever they
// are; the handler may read keys itself (a Ctrl+C meanwhile is dropped).
// nullptr: Ctrl+C is an ordinary key.
void SetInterruptHandler(void (*handler)());
// While held (holds nest), a typed Ctrl+C waits; the handler runs when the
// last hold ends.
void HoldInterrupt();
void ReleaseInterrupt();

}  // namespace zor::platform
