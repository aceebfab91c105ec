// The PC on a real terminal: the cell buffer shown through the renderer,
// keys and mouse from the input decoder, tones through the tone output,
// real delays, local time. Waiting costs no CPU: Idle() sleeps in poll() on
// the terminal and the signal pipe.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/backend.h"
#include "platform/terminal/input_decoder.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/terminal_session.h"

namespace zor::platform::terminal {

class TerminalBackend final : public Backend {
 public:
  // How long Idle() waits for input at most: briefly while the user types
  // or the screen changes, longer once both have been still for a while.
  // Input ends the wait at once either way; only a program that polls
  // without drawing anything slows down.
  static constexpr int kIdleWaitMs = 10;
  static constexpr int kQuietWaitMs = 40;
  static constexpr std::uint64_t kQuietAfterMs = 2000;

  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Sets the terminal up (raw mode, alternate screen, mouse, hidden cursor).
  // False if standard input or output is no terminal.
  bool Start();

  void Present() override;
  bool PollKey(KeyStroke& key) override;
  void Idle() override;
  bool MousePresent() override { return true; }
  MouseReport Mouse() override;
  void SetMouseCursorVisible(bool visible) override { mouseCursorVisible_ = visible; }
  void Sound(unsigned hz) override;
  void NoSound() override;
  void Delay(unsigned ms) override;
  DateTime Now() override;
  void Restore(std::string_view lastWords) override;
  [[noreturn]] void Exit(int code) override;

 private:
  // Waits up to timeoutMs for input or a signal, then takes what came.
  void Pump(int timeoutMs);
  void ReadInput();
  void TakeEvents();
  void HandleSignals();
  void CheckSize();
  void ShowTooSmallNotice(int cols, int rows);
  void WriteOut(const std::string& bytes);
  void TerminalLost();

  SessionOptions sessionOptions_;
  int in_ = -1;
  int out_ = -1;
  TerminalCharset charset_;  // read and written by the decoder and the renderer
  InputDecoder decoder_;
  Renderer renderer_;
  std::string frame_;
  std::deque<KeyStroke> keys_;
  std::deque<MouseReport> mouseQueue_;  // button changes not yet seen
  MouseReport mouse_;
  bool mouseCursorVisible_ = false;
  bool tooSmall_ = false;
  std::uint64_t shownGeneration_ = ~0ULL;
  std::uint64_t lastActivityMs_ = 0;  // last input or screen change
  CursorState shownCursor_;
};

}  // namespace zor::platform::terminal
