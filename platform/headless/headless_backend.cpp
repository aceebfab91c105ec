/*
 * Runs a program without a terminal by playing a script of keys, mouse reports, expectations and
 * actions against it. The builder methods queue steps; Run installs this object as the backend,
 * and the program's own calls to PollKey, Mouse and Idle then consume the steps strictly in order.
 * Advance settles expectations, actions and stops at the front, while keys and mouse steps wait
 * until the program reads them. Time is virtual and moves only in Idle and Delay. A stop, a
 * failure or Exit leaves the program as a SessionEnd exception, which Run turns into an exit code.
 */
#include "platform/headless/headless_backend.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/backend_support.h"
#include "platform/cp437.h"
#include "platform/screen.h"

namespace zor::platform::headless {
namespace {

// Thrown through the program to end a session; only Run catches it.
struct SessionEnd {
  // The program's own code from Exit, or kStopped or kFailed from the script; Run tells them apart
  // by value.
  int code;
};

// Virtual time that one Idle call takes: 200 calls make a second.
constexpr std::uint64_t kIdleMs = 5;
// A program that keeps waiting after the last step is waiting for input that never comes.
constexpr unsigned kPatienceWhenDone = 50;

// Stops at the right edge, so a range reaching past it gives a shorter string.
std::string Utf8Of(int col, int row, int count) {
  std::string cp;
  for (int c = col; c < col + count && c <= kColumns; ++c) cp += static_cast<char>(ReadCell(c, row).ch);
  return Cp437ToUtf8(cp);
}

// Scan codes of the keys a script types, so that programs that look at them see what a keyboard sends.
std::uint8_t ScanOf(std::uint8_t ch) {
  switch (ch) {
    case 13: return 28;
    case 27: return 1;
    case 9: return 15;
    case 8: return 14;
    case ' ': return 57;
    default: return 0;
  }
}

}  // namespace

HeadlessBackend::HeadlessBackend() = default;

HeadlessBackend::~HeadlessBackend() {
  // Uninstalls only itself: the current backend must not stay a destroyed object, and another one
  // installed since must stay.
  if (&CurrentBackend() == this) InstallBackend(nullptr);
}

// One key step per CP437 character, not per UTF-8 byte. A carriage return becomes character 13
// with scan code 28; a letter gets scan code 0.
HeadlessBackend& HeadlessBackend::Type(std::string_view utf8) {
  const std::string cp = Utf8ToCp437(utf8);
  for (const char c : cp) {
    const auto ch = static_cast<std::uint8_t>(c);
    Key(ch, ScanOf(ch));
  }
  return *this;
}

HeadlessBackend& HeadlessBackend::Key(std::uint8_t ch, std::uint8_t scan) {
  steps_.push_back(Step{StepKind::kKey, KeyStroke{ch, scan}, {}, {}, {}, {}});
  return *this;
}

HeadlessBackend& HeadlessBackend::Extended(std::uint8_t scan) { return Key(0, scan); }

HeadlessBackend& HeadlessBackend::Press(int col, int row, int buttons) {
  // Turns a 1-based cell into the pixel of its top left corner, 8 by 8 pixels a cell: column 10,
  // row 5 gives (72, 32).
  return MouseAtPixel((col - 1) * 8, (row - 1) * 8, buttons);
}

HeadlessBackend& HeadlessBackend::Release() {
  // Released where the last mouse step left the pointer.
  int x = 0, y = 0;
  for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
    if (it->kind == StepKind::kMouse) {
      x = it->mouse.x;
      y = it->mouse.y;
      break;
    }
  }
  return MouseAtPixel(x, y, 0);
}

HeadlessBackend& HeadlessBackend::MouseAtPixel(int x, int y, int buttons) {
  steps_.push_back(Step{StepKind::kMouse, {}, MouseReport{buttons, x, y}, {}, {}, {}});
  return *this;
}

HeadlessBackend& HeadlessBackend::Expect(std::function<bool()> condition, std::string what) {
  steps_.push_back(Step{StepKind::kExpect, {}, {}, std::move(condition), {}, std::move(what)});
  return *this;
}

HeadlessBackend& HeadlessBackend::ExpectText(std::string_view utf8) {
  // The condition runs long after this call, when the caller's view may be gone, so it captures
  // its own copy of the text.
  std::string text(utf8);
  return Expect([this, text] { return ScreenText().find(text) != std::string::npos; },
                "screen shows \"" + text + "\"");
}

// Holds as soon as the text is absent, also when it has not been drawn yet; expect something that
// appears first if the order matters.
HeadlessBackend& HeadlessBackend::ExpectNoText(std::string_view utf8) {
  std::string text(utf8);
  return Expect([this, text] { return ScreenText().find(text) == std::string::npos; },
                "screen does not show \"" + text + "\"");
}

HeadlessBackend& HeadlessBackend::ExpectRow(int row, std::string_view utf8) {
  std::string text(utf8);
  return Expect([this, row, text] { return Row(row).find(text) != std::string::npos; },
                "row " + std::to_string(row) + " shows \"" + text + "\"");
}

HeadlessBackend& HeadlessBackend::ExpectAt(int col, int row, std::string_view utf8) {
  std::string text(utf8);
  // Converted for its length in cells: a character of two or three UTF-8 bytes still takes one
  // cell.
  const std::string cp = Utf8ToCp437(text);
  return Expect(
      [col, row, text, n = static_cast<int>(cp.size())] { return Utf8Of(col, row, n) == text; },
      "column " + std::to_string(col) + ", row " + std::to_string(row) + " shows \"" + text + "\"");
}

HeadlessBackend& HeadlessBackend::ExpectAttr(int col, int row, std::uint8_t attr) {
  return Expect([col, row, attr] { return ReadCell(col, row).attr == attr; },
                "cell " + std::to_string(col) + "," + std::to_string(row) + " has attribute " +
                    std::to_string(attr));
}

// The action runs inside whichever backend call of the program reaches it, or after the program
// has ended if it is still waiting then.
HeadlessBackend& HeadlessBackend::Do(std::function<void()> action) {
  steps_.push_back(Step{StepKind::kAction, {}, {}, {}, std::move(action), {}});
  return *this;
}

HeadlessBackend& HeadlessBackend::Stop() {
  steps_.push_back(Step{StepKind::kStop, {}, {}, {}, {}, {}});
  return *this;
}

// Steps not consumed stay queued, as nothing here clears them. The script is checked for leftovers
// only when the program returned or called Exit.
int HeadlessBackend::Run(const std::function<int()>& program) {
  InstallBackend(this);
  running_ = true;
  failure_.clear();
  bool endedByItself = false;
  try {
    exitCode_ = program();
    endedByItself = true;
  } catch (const SessionEnd& end) {
    exitCode_ = end.code;
    endedByItself = end.code != kFailed && end.code != kStopped;
  }
  if (endedByItself) CheckScriptAtEnd();
  running_ = false;
  InstallBackend(nullptr);
  if (!failure_.empty() && !quiet_) std::fprintf(stderr, "%s\n", failure_.c_str());
  return exitCode_;
}

void HeadlessBackend::CheckScriptAtEnd() {
  // Expectations may still hold on the last screen. The release of a click
  // the program acted on when pressed need not be read.
  try {
    Advance();
    // Only releases are skipped; a press still waiting counts as a step the program missed.
    while (!steps_.empty() && steps_.front().kind == StepKind::kMouse && steps_.front().mouse.buttons == 0) {
      steps_.pop_front();
      Advance();
    }
  } catch (const SessionEnd&) {
    return;  // a Stop after the end: the program simply ended first
  }
  if (steps_.empty()) return;
  const std::string ended = "the program ended (exit code " + std::to_string(exitCode_) + ") before ";
  std::string why;
  switch (steps_.front().kind) {
    case StepKind::kExpect: why = ended + "this was seen: " + steps_.front().what; break;
    case StepKind::kKey: why = ended + "it read the next key of the script"; break;
    case StepKind::kMouse: why = ended + "it read the mouse for the next mouse step"; break;
    default: return;
  }
  // The message in why already holds the program's own exit code, which the next line replaces.
  failure_ = "headless session failed: " + why + (quiet_ ? std::string() : "\n" + Describe());
  exitCode_ = kFailed;
}

// Returns at an unmet expectation or at a key or mouse step, so input behind an expectation is
// withheld until its condition holds.
void HeadlessBackend::Advance() {
  while (!steps_.empty()) {
    Step& step = steps_.front();
    if (step.kind == StepKind::kExpect) {
      if (!step.condition()) return;
      waited_ = 0;
      steps_.pop_front();
    } else if (step.kind == StepKind::kAction) {
      // Taken out and popped before it runs, so an action that leads back into Advance neither
      // runs twice nor destroys the function being executed.
      auto action = std::move(step.action);
      steps_.pop_front();
      action();
    } else if (step.kind == StepKind::kStop) {
      steps_.pop_front();
      throw SessionEnd{kStopped};
    } else {
      return;
    }
  }
}

// Delivers at most one mouse step per call, so a press and its release reach the program in
// separate reads.
void HeadlessBackend::MouseStepHappens() {
  Advance();
  if (steps_.empty() || steps_.front().kind != StepKind::kMouse) return;
  mouse_.Arrive(steps_.front().mouse, Shown());
  steps_.pop_front();
  waited_ = 0;
}

void HeadlessBackend::DropMouseChanges() {
  // The mouse steps at the front have happened by now, as waiting keys have.
  while (!steps_.empty() && steps_.front().kind == StepKind::kMouse) {
    mouse_.Arrive(steps_.front().mouse, Shown());
    steps_.pop_front();
  }
  mouse_.Drop();
}

// Counts real changes of the screen contents. The generation is a cheap first test; when it has
// moved, the cells are compared, so redrawing identical text does not raise the count.
std::uint64_t HeadlessBackend::Shown() {
  if (ScreenGeneration() == checkedGeneration_) return shown_;
  checkedGeneration_ = ScreenGeneration();
  if (std::memcmp(Cells().data(), shownCells_.data(), sizeof shownCells_) != 0) {
    shownCells_ = Cells();
    ++shown_;
  }
  return shown_;
}

bool HeadlessBackend::PollKey(KeyStroke& key) {
  ++polls_;
  Advance();
  if (!steps_.empty() && steps_.front().kind == StepKind::kKey) {
    key = steps_.front().key;
    steps_.pop_front();
    waited_ = 0;
    return true;
  }
  return false;
}

MouseReport HeadlessBackend::Mouse() {
  ++polls_;
  MouseStepHappens();
  return mouse_.Read(Shown());
}

void HeadlessBackend::Idle() {
  virtualMs_ += kIdleMs;
  // Runs before the count goes up: an expectation met now resets the wait, which then restarts at
  // 1.
  Advance();
  ++waited_;
  // With nothing left to play, the wait fails as soon as the count reaches 51, even if patience_
  // is larger.
  if (steps_.empty() && waited_ > kPatienceWhenDone) Fail("the script ended while the program waits for input");
  if (waited_ <= patience_) return;
  if (steps_.empty()) Fail("the script ended while the program waits for input");
  switch (steps_.front().kind) {
    case StepKind::kExpect: Fail("expected: " + steps_.front().what); break;
    case StepKind::kKey: Fail("the program does not read the next key of the script"); break;
    case StepKind::kMouse: Fail("the program does not read the mouse for the next mouse step"); break;
    default: Fail("the script is stuck");
  }
}

void HeadlessBackend::Fail(const std::string& why) {
  failure_ = "headless session failed: " + why + (quiet_ ? std::string() : "\n" + Describe());
  // Does not return, so the cases in Idle never fall through to one another.
  throw SessionEnd{kFailed};
}

std::string HeadlessBackend::Describe() const {
  std::string out = "screen:\n";
  out += "   +" + std::string(80, '-') + "+\n";
  for (int row = 1; row <= kRows; ++row) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d |", row);
    out += label + Row(row) + "|\n";
  }
  out += "   +" + std::string(80, '-') + "+\n";
  return out;
}

std::string HeadlessBackend::ScreenText() const {
  std::string out;
  for (int row = 1; row <= kRows; ++row) out += Row(row) + "\n";
  return out;
}

std::string HeadlessBackend::Row(int row) const { return Utf8Of(1, row, kColumns); }

void HeadlessBackend::Sound(unsigned hz) { tones_.push_back(ToneEvent{hz, virtualMs_}); }

// Recorded as a tone of 0 Hz, so a tone's length is the difference between two time stamps.
void HeadlessBackend::NoSound() { tones_.push_back(ToneEvent{0, virtualMs_}); }

void HeadlessBackend::Delay(unsigned ms) {
  delays_.push_back(ms);
  virtualMs_ += ms;
}

// The start time plus virtual time, computed as UTC so that the machine's time zone and daylight
// saving play no part. Starting at 23:59:59, 1234 virtual milliseconds give 00:00:00 of the next
// day and 23 hundredths.
DateTime HeadlessBackend::Now() {
  std::tm tm{};
  tm.tm_year = clockStart_.year - 1900;
  tm.tm_mon = clockStart_.month - 1;
  tm.tm_mday = clockStart_.day;
  tm.tm_hour = clockStart_.hour;
  tm.tm_min = clockStart_.minute;
  tm.tm_sec = clockStart_.second;
  tm.tm_isdst = 0;
  std::time_t t = timegm(&tm) + static_cast<std::time_t>(virtualMs_ / 1000);
  std::tm now{};
  gmtime_r(&t, &now);
  return DateTimeOf(now, static_cast<int>((virtualMs_ % 1000) / 10));
}

bool HeadlessBackend::EnterGraphicsMode() {
  ++graphicsEntries_;
  inGraphics_ = true;
  return true;
}

void HeadlessBackend::LeaveGraphicsMode() {
  inGraphics_ = false;
  // Copied because the next EnterGraphics clears both; a test can still examine the last picture
  // after the program has ended.
  lastFrame_ = GraphicsPixels();
  lastView_ = GraphicsTextView();
}

void HeadlessBackend::SetMonochrome(bool mono) { SetMonochromeAdapter(mono); }

void HeadlessBackend::Restore(std::string_view lastWords) {
  restored_ = true;
  lastWords_.assign(lastWords);
}

void HeadlessBackend::Exit(int code) {
  exitCode_ = code;
  // Unwinds through the program instead of ending the process, so the test goes on after Run.
  throw SessionEnd{code};
}

}  // namespace zor::platform::headless
