#include "platform/keyboard.h"

#include <optional>

namespace zor::platform {
namespace {

std::optional<KeyStroke> peeked;
bool scanPending = false;
std::uint8_t pendingScan = 0;

bool Peek() {
  if (peeked) return true;
  KeyStroke key;
  if (CurrentBackend().PollKey(key)) {
    peeked = key;
    return true;
  }
  return false;
}

}  // namespace

bool KeyPressed() { return scanPending || Peek(); }

void WaitForInput() {
  if (scanPending || peeked) return;
  CurrentBackend().Idle();
}

KeyStroke ReadKeyStroke() {
  while (!Peek()) CurrentBackend().Idle();
  const KeyStroke key = *peeked;
  peeked.reset();
  return key;
}

std::uint8_t ReadKey() {
  if (scanPending) {
    scanPending = false;
    return pendingScan;
  }
  const KeyStroke key = ReadKeyStroke();
  if (key.ch == 0) {
    scanPending = true;
    pendingScan = key.scan;
  }
  return key.ch;
}

void FlushKeys() {
  scanPending = false;
  peeked.reset();
  KeyStroke key;
  while (CurrentBackend().PollKey(key)) {
  }
}

}  // namespace zor::platform
