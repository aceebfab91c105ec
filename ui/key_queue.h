// The library's key queue: keys come from the keyboard one at a time while the
// queue is empty, F1 never reaches it (it opens the help viewer), and callers
// may put keys in front of the user's.
#pragma once

#include <cstdint>

namespace zor::ui {

// True when a key is in the queue (255 keys at most). Never waits.
bool KeyWaiting();
// The wait of a widget's polling loop that found nothing to act on (see
// platform::WaitForInput); returns at once while the queue holds a key.
void WaitForInput();
// The same, but never longer than ms.
void WaitForInputAtMost(unsigned ms);
// An ordinary key as its character; an extended key as 0, then its scan code.
std::uint8_t GetKey();
// Appends (character, 0) for an ordinary key or (0, scanCode) for an extended one.
void PushKey(std::uint8_t character, std::uint8_t scanCode);
// Drops the keys waiting in the keyboard itself (not the queue) and the
// mouse button changes not yet read.
void FlushKeyboard();
// Empties the queue, then FlushKeyboard.
void ClearKeys();
// Number of keys in the queue (for tests and for callers that peek).
int QueuedKeyCount();

}  // namespace zor::ui
