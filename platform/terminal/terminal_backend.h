// The PC on a real terminal: the cell buffer shown through the renderer,
// keys and mouse from the input decoder, tones through the tone output,
// real delays, local time. Waiting costs no CPU: Idle() sleeps in poll() on
// the terminal and the signal pipe. A poll that finds nothing returns soon,
// as a single check of "is a key there?" must; when nothing has happened
// since, each further wait is longer (10 ms, 100 ms, 1 s) and then lasts
// until input or a signal comes, or the decoder's wait for the rest of a
// sequence is over — nothing else can change what a polling loop sees
// (the program's timed waits are Delay()). A loop left waiting is asleep. The terminal itself is set up (raw mode,
// alternate screen, mouse) only when the first frame is shown, so a program
// that ends before that (the usage page) leaves it untouched.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/backend.h"
#include "platform/button_changes.h"
#include "platform/terminal/graphics_output.h"
#include "platform/terminal/graphics_replies.h"
#include "platform/terminal/input_decoder.h"
#include "platform/terminal/kitty_image.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/terminal_session.h"

namespace zor::platform::terminal {

class TerminalBackend final : public Backend {
 public:
  // How long the graphics query waits for the terminal's answers; answers
  // that come later are still taken out of the input.
  static constexpr int kQueryWaitMs = 500;
  static constexpr int kResizeQueryWaitMs = 300;

  TerminalBackend();
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Takes standard input and output as the terminal; false if they are none.
  // The set-up itself waits for the first frame.
  bool Start();
  // Whether the terminal can show a full screen at all (it can position the
  // cursor: not TERM=dumb, not without TERM).
  bool CanPositionTheCursor() const { return canPosition_; }

  void Present() override;
  bool PollKey(KeyStroke& key) override;
  void Idle() override;
  void IdleAtMost(unsigned ms) override;
  bool MousePresent() override { return sessionOptions_.mouse; }
  MouseReport Mouse() override;
  void DropMouseChanges() override { mouse_.Drop(); }
  void SetMouseCursorVisible(bool visible) override { mouseCursorVisible_ = visible; }
  void Sound(unsigned hz) override;
  void NoSound() override;
  void Delay(unsigned ms) override;
  DateTime Now() override;
  bool EnterGraphicsMode() override;
  void LeaveGraphicsMode() override;
  void Restore(std::string_view lastWords) override;
  [[noreturn]] void Exit(int code) override;

 private:
  // Waits up to timeoutMs for input or a signal, then takes what came.
  void Pump(int timeoutMs);
  void Wait(int capMs);
  // Sets the terminal up on the first frame (or the first read of input).
  void EnsureSession();
  void ReadInput();
  void TakeEvents();
  void HandleSignals();
  void CheckSize();
  void ShowTooSmallNotice(int cols, int rows);
  void WriteOut(const std::string& bytes);
  void TerminalLost();
  // Graphics mode: asks the terminal (bounded wait), picks the output, shows
  // the framebuffer or the text view.
  // sizeOnly: a new cell size is all that is taken from the answers.
  void QueryTerminal(std::string_view query, int timeoutMs, bool sizeOnly);
  void TakeHeldReplies(bool force);
  // The answers of the last query so far into what the session knows.
  void TakeReplies();
  void PickGraphicsOutput();
  void PresentGraphics();
  // Asks whether the terminal repeats characters; the answer counts when it comes.
  void ProbeRepeat();

  SessionOptions sessionOptions_;
  int in_ = -1;
  int out_ = -1;
  TerminalCharset charset_;  // read and written by the decoder and the renderer
  InputDecoder decoder_;
  Renderer renderer_;
  std::string frame_;
  std::deque<KeyStroke> keys_;
  ButtonChanges mouse_;
  std::uint64_t framesShown_ = 0;  // screens the user has seen; clicks belong to one
  bool mouseCursorVisible_ = false;
  bool tooSmall_ = false;
  bool sessionStarted_ = false;
  bool repeatAsked_ = false;  // the repeat probe's answer is still to come
  std::size_t stillPolls_ = 0;  // idle waits since input, a signal or a new frame
  bool canPosition_ = true;
  std::uint64_t shownGeneration_ = ~0ULL;
  CursorState shownCursor_;

  ReplyScanner replies_;
  GraphicsReplies answers_;       // what came within the wait: kept for the session
  bool queried_ = false;          // the graphics query was sent this session
  bool awaitingReplies_ = false;  // a query's DA1 has not come yet
  bool querySizeOnly_ = false;    // the last query asked for the cell size only
  std::uint64_t heldSinceMs_ = 0;
  bool graphics_ = false;
  GraphicsOutput output_ = GraphicsOutput::kText;
  bool pixelMouse_ = false;  // SGR 1016 switched on
  CellSize cell_ = kDefaultCellSize;
  int rows_ = 0;  // the terminal's rows when the output was chosen
  bool eighthBlocks_ = true;
  std::uint64_t shownGraphics_ = ~0ULL;
  KittyScreen kitty_;  // the kitty images the terminal shows
};

}  // namespace zor::platform::terminal
