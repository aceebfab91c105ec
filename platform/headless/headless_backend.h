// The scripted backend of the tests: the real program runs on the cell buffer,
// keys and mouse events come from a script whose steps can wait for and assert
// screen contents, delays run on a virtual clock, tones are recorded.
//
// The program runs in the caller's thread. Script steps are taken whenever the
// program looks for input: a key step answers the next key poll, a mouse step
// the next read of the mouse state, an expectation waits (through the
// program's idle polls) until the screen shows it, and fails the session with
// the screen printed if it never does.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/button_changes.h"
#include "platform/screen.h"
#include "platform/graphics.h"

namespace zor::platform::headless {

struct ToneEvent {
  unsigned hz = 0;  // 0 = speaker off
  std::uint64_t atMs = 0;
  friend bool operator==(const ToneEvent&, const ToneEvent&) = default;
};

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend();
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  // --- the script -------------------------------------------------------
  // Ordinary keys from UTF-8 text (each character converted to CP437; "\r" is
  // Enter, "\x1b" Esc, "\t" Tab, "\b" Backspace).
  HeadlessBackend& Type(std::string_view utf8);
  HeadlessBackend& Key(std::uint8_t ch, std::uint8_t scan = 0);
  HeadlessBackend& Extended(std::uint8_t scan);  // (0, scan): 72 ↑, 59 F1 …
  HeadlessBackend& Enter() { return Key(13, 28); }
  HeadlessBackend& Esc() { return Key(27, 1); }
  // Mouse in cells (1-based); the report is in driver pixels.
  HeadlessBackend& Press(int col, int row, int buttons = 1);
  HeadlessBackend& Release();
  HeadlessBackend& Click(int col, int row, int buttons = 1) { return Press(col, row, buttons).Release(); }
  HeadlessBackend& MouseAtPixel(int x, int y, int buttons);
  // Waits until the screen shows the text (UTF-8) anywhere / on a row / at a cell.
  HeadlessBackend& ExpectText(std::string_view utf8);
  HeadlessBackend& ExpectNoText(std::string_view utf8);
  HeadlessBackend& ExpectRow(int row, std::string_view utf8);
  HeadlessBackend& ExpectAt(int col, int row, std::string_view utf8);
  HeadlessBackend& ExpectAttr(int col, int row, std::uint8_t attr);
  HeadlessBackend& Expect(std::function<bool()> condition, std::string what);
  // Runs code at this point of the script (inspect files, simulate a kill …).
  HeadlessBackend& Do(std::function<void()> action);
  // Ends the session here on purpose, as if the program had been stopped.
  HeadlessBackend& Stop();

  // --- running ----------------------------------------------------------
  // Installs this backend, runs the program until it returns or exits, and
  // uninstalls. Returns the exit code; kStopped when the script stopped it,
  // kFailed when an expectation failed, the script ran dry, or the program
  // ended before an expectation was met or a scripted key or mouse step read.
  static constexpr int kStopped = -1000;
  static constexpr int kFailed = -1001;
  int Run(const std::function<int()>& program);

  bool Ok() const { return failure_.empty(); }
  const std::string& Failure() const { return failure_; }
  int ExitCode() const { return exitCode_; }
  bool ScriptDone() const { return steps_.empty(); }

  // --- what happened ----------------------------------------------------
  std::string ScreenText() const;  // 25 rows, UTF-8, '\n' after each
  std::string Row(int row) const;  // one row, UTF-8, 80 characters
  const std::vector<ToneEvent>& Tones() const { return tones_; }
  const std::vector<unsigned>& Delays() const { return delays_; }
  std::uint64_t VirtualMs() const { return virtualMs_; }
  const std::string& LastWords() const { return lastWords_; }  // CP437
  bool MouseCursorVisible() const { return mouseVisible_; }
  bool Restored() const { return restored_; }
  int GraphicsModeEntries() const { return graphicsEntries_; }
  bool InGraphicsMode() const { return inGraphics_; }
  // The graphics screen as it was when graphics mode was last left.
  const Framebuffer& LastFrame() const { return lastFrame_; }
  const TextView& LastTextView() const { return lastView_; }

  // --- settings ---------------------------------------------------------
  void SetMousePresent(bool present) { mousePresent_ = present; }
  void SetClock(const DateTime& start) { clockStart_ = start; }
  void SetMonochrome(bool mono);
  // Idle polls an expectation may wait before it fails.
  void SetPatience(unsigned idlePolls) { patience_ = idlePolls; }
  // A quiet session neither prints its failure on stderr nor draws the
  // screen into it; the caller reads Failure(). For the fuzz targets, where
  // ending early is the rule.
  void SetQuiet(bool quiet) { quiet_ = quiet; }

  // Backend
  void Present() override {}
  bool PollKey(KeyStroke& key) override;
  void Idle() override;
  bool MousePresent() override { return mousePresent_; }
  MouseReport Mouse() override;
  void DropMouseChanges() override;
  void SetMouseCursorVisible(bool visible) override { mouseVisible_ = visible; }
  void Sound(unsigned hz) override;
  void NoSound() override;
  void Delay(unsigned ms) override;
  DateTime Now() override;
  bool EnterGraphicsMode() override;
  void LeaveGraphicsMode() override;
  void Restore(std::string_view lastWords) override;
  [[noreturn]] void Exit(int code) override;

 private:
  enum class StepKind { kKey, kMouse, kExpect, kAction, kStop };
  struct Step {
    StepKind kind;
    KeyStroke key;
    MouseReport mouse;
    std::function<bool()> condition;
    std::function<void()> action;
    std::string what;
  };

  void Advance();  // takes every expectation/action step that can be taken now
  // After the program ended by itself: what it never got to is a failure.
  void CheckScriptAtEnd();
  [[noreturn]] void Fail(const std::string& why);
  std::string Describe() const;

  // A mouse step at the front of the script happens when the program reads
  // the mouse (one step per read) or drops the changes not yet read.
  void MouseStepHappens();
  // Which screen the user sees: changes whenever the cells do.
  std::uint64_t Shown();

  std::deque<Step> steps_;
  ButtonChanges mouse_;
  std::uint64_t shown_ = 0;
  std::uint64_t checkedGeneration_ = 0;
  CellBuffer shownCells_{};
  bool mousePresent_ = true;
  bool mouseVisible_ = false;
  std::vector<ToneEvent> tones_;
  std::vector<unsigned> delays_;
  std::uint64_t virtualMs_ = 0;
  DateTime clockStart_{2026, 12, 22, 2, 10, 0, 0, 0};
  unsigned patience_ = 2000;
  unsigned waited_ = 0;
  std::uint64_t polls_ = 0;
  std::string failure_;
  std::string lastWords_;
  int exitCode_ = 0;
  bool restored_ = false;
  bool running_ = false;
  bool quiet_ = false;
  int graphicsEntries_ = 0;
  bool inGraphics_ = false;
  Framebuffer lastFrame_{};
  TextView lastView_{};
};

}  // namespace zor::platform::headless
