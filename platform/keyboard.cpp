#include "platform/keyboard.h"

#include <optional>

namespace zor::platform {
namespace {

std::optional<KeyStroke> peeked;
bool scanPending = false;
std::uint8_t pendingScan = 0;

void (*interruptHandler)() = nullptr;
int interruptHolds = 0;
bool interruptWaiting = false;
bool interruptRunning = false;

void RunInterruptHandler() {
  // The handler may end the program by unwinding (the tests' backend does).
  struct Running {
    Running() { interruptRunning = true; }
    ~Running() { interruptRunning = false; }
  } running;
  interruptHandler();
}

// The next key the program reads; a Ctrl+C is answered on the way.
bool Peek() {
  if (peeked) return true;
  if (interruptWaiting && interruptHolds == 0 && !interruptRunning && interruptHandler != nullptr) {
    interruptWaiting = false;  // one dropped with the waiting keys
    RunInterruptHandler();
    if (peeked) return true;
  }
  KeyStroke key;
  while (CurrentBackend().PollKey(key)) {
    if (interruptHandler != nullptr && IsInterruptKey(key)) {
      if (interruptRunning) continue;
      if (interruptHolds > 0) {
        interruptWaiting = true;
        continue;
      }
      RunInterruptHandler();
      if (peeked) return true;  // read ahead while the handler asked
      continue;
    }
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

void WaitForInputAtMost(unsigned ms) {
  if (scanPending || peeked) return;
  CurrentBackend().IdleAtMost(ms);
}

KeyStroke ReadKeyStroke() {
  while (!Peek()) CurrentBackend().Idle();
  const KeyStroke key = *peeked;
  peeked.reset();
  return key;
}

std::uint8_t ReadKey() {
  // The owed scan code goes out before another key is polled, so the two halves stay adjacent.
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

void SetInterruptHandler(void (*handler)()) {
  interruptHandler = handler;
  interruptHolds = 0;
  interruptWaiting = false;
  interruptRunning = false;
}

void HoldInterrupt() { ++interruptHolds; }

void ReleaseInterrupt() {
  if (interruptHolds > 0) --interruptHolds;
  if (interruptHolds > 0 || !interruptWaiting) return;
  interruptWaiting = false;
  if (interruptHandler != nullptr && !interruptRunning) RunInterruptHandler();
}

void FlushKeys() {
  scanPending = false;
  peeked.reset();
  KeyStroke key;
  // A Ctrl+C among them is still answered, at the next read of a key.
  while (CurrentBackend().PollKey(key))
    if (interruptHandler != nullptr && IsInterruptKey(key) && !interruptRunning) interruptWaiting = true;
}

}  // namespace zor::platform
