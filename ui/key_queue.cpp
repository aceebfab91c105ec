#include "ui/key_queue.h"

#include <string>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "ui/internal.h"
#include "ui/screen.h"

namespace zor::ui {
namespace {

constexpr std::size_t kQueueSize = 255;

// Characters and scan codes side by side; 255 stands for 0. After GetKey
// gave the 0 of an extended key, its scan code is still at the head.
struct Queue {
  std::string keyChars, keyScans;
  bool scanPending = false;
};

Queue& Q() {
  static Queue queue;
  return queue;
}

// The keyboard goes into the queue only while the queue is empty, one key at
// a time: keys typed ahead wait in the keyboard in their order and none is
// ever dropped because the queue is full.
void Poll() {
  Queue& s = Q();
  if (!s.keyScans.empty()) return;
  if (!platform::KeyPressed()) return;
  const platform::KeyStroke key = platform::ReadKeyStroke();
  if (key.ch == 0 && key.scan == keys::kF1) {
    detail::WithOwnKeyQueue(&detail::ShowHelpKeepingCursor);
    return;
  }
  s.keyChars.push_back(static_cast<char>(key.ch == 0 ? 255 : key.ch));
  s.keyScans.push_back(static_cast<char>(key.scan == 0 ? 255 : key.scan));
}

}  // namespace

namespace detail {

// A dialogue that opens in the middle of another reads keys too: it gets a
// queue of its own, and whatever it leaves unread goes back behind the keys
// that were already waiting.
void WithOwnKeyQueue(void (*dialogue)()) {
  Queue& s = Q();
  std::string chars, scans;
  std::swap(chars, s.keyChars);
  std::swap(scans, s.keyScans);
  const bool pending = s.scanPending;
  s.scanPending = false;
  dialogue();
  if (s.scanPending && !s.keyScans.empty()) {  // half-read key of the dialogue
    s.keyScans.erase(0, 1);
  }
  chars += s.keyChars;
  scans += s.keyScans;
  s.keyChars = std::move(chars);
  s.keyScans = std::move(scans);
  s.scanPending = pending;
}

void ResetKeyQueue() {
  Queue& s = Q();
  s.keyChars.clear();
  s.keyScans.clear();
  s.scanPending = false;
}

bool PeekQueuedKey(std::uint8_t& character, std::uint8_t& scanCode) {
  const Queue& s = Q();
  if (s.keyScans.empty()) return false;
  if (s.scanPending) {
    character = 0;
    scanCode = static_cast<std::uint8_t>(s.keyScans[0]);
  } else {
    character = static_cast<std::uint8_t>(s.keyChars[0]);
    scanCode = static_cast<std::uint8_t>(s.keyScans[0]);
    if (character == 255) character = 0;
  }
  if (scanCode == 255) scanCode = 0;
  return true;
}

}  // namespace detail

bool KeyWaiting() {
  Poll();
  return !Q().keyScans.empty();
}

void WaitForInput() {
  if (Q().keyScans.empty()) platform::WaitForInput();
}

void WaitForInputAtMost(unsigned ms) {
  if (Q().keyScans.empty()) platform::WaitForInputAtMost(ms);
}

std::uint8_t GetKey() {
  Queue& s = Q();
  while (s.keyScans.empty()) {
    Poll();
    if (s.keyScans.empty()) platform::WaitForInput();
  }
  if (s.scanPending) {
    const auto scan = static_cast<std::uint8_t>(s.keyScans[0]);
    s.keyScans.erase(0, 1);
    s.scanPending = false;
    return scan == 255 ? 0 : scan;
  }
  const auto ch = static_cast<std::uint8_t>(s.keyChars[0]);
  s.keyChars.erase(0, 1);
  if (ch == 255) {
    s.scanPending = true;
    return 0;
  }
  s.keyScans.erase(0, 1);
  return ch;
}

void PushKey(std::uint8_t character, std::uint8_t scanCode) {
  Queue& s = Q();
  if (s.keyScans.size() >= kQueueSize) return;
  s.keyChars.push_back(static_cast<char>(character == 0 ? 255 : character));
  s.keyScans.push_back(static_cast<char>(scanCode == 0 ? 255 : scanCode));
}

// What was typed or clicked before is not meant for what comes now.
void FlushKeyboard() {
  platform::FlushKeys();
  platform::DropMouseChanges();
}

void ClearKeys() {
  Queue& s = Q();
  s.keyChars.clear();
  s.keyScans.clear();
  s.scanPending = false;
  FlushKeyboard();
}

int QueuedKeyCount() { return static_cast<int>(Q().keyScans.size()); }

}  // namespace zor::ui
