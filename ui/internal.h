// What the parts of the library share among themselves; not for callers.
#pragma once

#include <cstdint>
#include <string_view>

namespace zor::ui::detail {

// Mouse cursor off while the screen is written, on again afterwards.
void HideMouse();
void ShowMouse();

// Cursor output without parking: writes at (x, y) in the current attribute,
// every byte as its glyph, wrapping after column 80 and never scrolling; the
// cursor ends behind the text.
void Out(int x, int y, std::string_view text);
// The same with an explicit attribute, cursor untouched.
void Put(int x, int y, std::string_view text, std::uint8_t attr);
void PutChar(int x, int y, std::uint8_t ch, std::uint8_t attr);

// The key at the head of the queue without taking it; false if the queue is empty.
bool PeekQueuedKey(std::uint8_t& character, std::uint8_t& scanCode);
void ResetKeyQueue();
// Runs a dialogue that reads keys in the middle of another: with a key queue
// of its own, the waiting keys kept for afterwards.
void WithOwnKeyQueue(void (*dialogue)());
// Runs a dialogue with the hardware cursor (place, visibility) and the text
// window as they were afterwards.
void KeepingCursor(void (*dialogue)());
// The help viewer for F1 from the queue: the cursor is as it was afterwards.
void ShowHelpKeepingCursor();

// Row 25 as it is shown, to be put back after a dialogue's hint: the hint is
// popped from the status stack, but callers may have written row 25 directly.
struct StatusRow {
  StatusRow();
  void Restore() const;
  std::uint8_t cells[80][2];
};

// Resets of the other parts, called by InitScreen.
void ResetMenus();
void ResetHelp();
void ResetProgress();

inline std::uint8_t UpCase(std::uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 32) : c; }

}  // namespace zor::ui::detail
