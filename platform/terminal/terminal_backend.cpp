#include "platform/terminal/terminal_backend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/backend_support.h"
#include "platform/graphics.h"
#include "platform/terminal/kitty_image.h"
#include "platform/screen.h"
#include "platform/terminal/repeat_probe.h"
#include "platform/terminal/small_screen_notice.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/tone/tone_output.h"

namespace zor::platform::terminal {
namespace {

// Keys beyond this many unread ones are dropped (a runaway paste).
constexpr std::size_t kMaxQueuedKeys = 4096;

}  // namespace

namespace {
Renderer RendererFor(const TerminalCaps& caps) {
  const ColourMode mode = DetectColourMode(caps.colours, caps.known);
  SetMonochromeAdapter(mode == ColourMode::kMono);
  // Erasing takes the background colour, never reverse video.
  Renderer renderer(mode, caps.bce && mode != ColourMode::kMono);
  renderer.EnableCursorStyle(caps.cursorStyle);
  return renderer;
}
}  // namespace

TerminalBackend::TerminalBackend() {
  const TerminalCaps caps = DetectTerminalCaps(STDOUT_FILENO);
  renderer_ = RendererFor(caps);
  charset_ = TerminalCharset::FromLocale(caps.acs);
  renderer_.SetCharset(&charset_);
  renderer_.EnableDim(caps.dim);
  decoder_.SetCharset(&charset_);
  sessionOptions_.charset = &charset_;
  sessionOptions_.resetCursorStyle = caps.cursorStyle;
  sessionOptions_.altScreen = !caps.known || caps.altScreen;
  sessionOptions_.xtermMeta = caps.xterm;
  // GNU screen, once mouse reporting is on, holds a lone Esc back until the
  // next key arrives (and then sends Alt with that key): there Esc, which
  // every dialogue needs, wins over the mouse, which is optional.
  const char* screenSession = std::getenv("STY");
  sessionOptions_.mouse = screenSession == nullptr || *screenSession == '\0';
  // An entry that says so, TERM=dumb, or no TERM at all; a terminal whose
  // entry is merely not installed here (over SSH) is taken to be able to.
  const char* term = std::getenv("TERM");
  const std::string_view name = term != nullptr ? term : "";
  canPosition_ = !name.empty() && name != "dumb" && (!caps.known || caps.cursorAddressing);
  eighthBlocks_ = TerminalHasEighthBlocks(std::getenv("TERM"));
}

TerminalBackend::~TerminalBackend() { CloseSession({}); }

bool TerminalBackend::Start() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  in_ = STDIN_FILENO;
  out_ = STDOUT_FILENO;
  // The session (and the repeat probe) at once: the terminal's answer is on
  // its way while the program makes its first screen.
  EnsureSession();
  return true;
}

void TerminalBackend::EnsureSession() {
  if (sessionStarted_) return;
  sessionStarted_ = true;
  if (!canPosition_) {
    // A full screen drawn on such a terminal would be a heap of escape
    // sequences; the program did not run, and the exit code says so.
    const char* term = std::getenv("TERM");
    const std::string why = term == nullptr || *term == '\0' ? "TERM ist nicht gesetzt" : std::string("TERM=") + term;
    const std::string message = "Fehler: Dieses Terminal kann keine ganze Bildschirmseite zeigen (" + why +
                                "). Bitte in einem Terminal wie xterm starten.\n";
    std::fputs(charset_.Utf8ToTerminal(message).c_str(), stderr);
    std::exit(1);
  }
  if (!OpenSession(in_, out_, sessionOptions_)) {
    Restore({});
    std::exit(1);
  }
  renderer_.Invalidate();
  winsize ws{};
  // A window short of 80×25 in one dimension is asked once to grow in that
  // dimension (xterm's window operation; terminals that do not take it
  // ignore it); a wider or taller window is never shrunk.
  if (ioctl(out_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0 && !HoldsTheScreen(ws.ws_col, ws.ws_row))
    WriteOut("\x1b[8;" + std::to_string(std::max<int>(ws.ws_row, kRows)) + ";" +
             std::to_string(std::max<int>(ws.ws_col, kColumns)) + "t");
  ProbeRepeat();
  CheckSize();
}

void TerminalBackend::ProbeRepeat() {
  // The line-drawing set of a single-byte terminal is never repeated.
  if (!charset_.Utf8()) return;
  // Nothing waits for the answer: the first frame goes out without runs,
  // the frames after the answer with them.
  WriteOut(RepeatProbeBytes());
  CursorReportAsked();
  repeatAsked_ = true;
}

void TerminalBackend::WriteOut(const std::string& bytes) {
  std::string_view rest(bytes);
  while (!rest.empty()) {
    const ssize_t w = write(out_, rest.data(), rest.size());
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno == EAGAIN) {
      pollfd p{out_, POLLOUT, 0};
      poll(&p, 1, 100);
      continue;
    }
    if (w <= 0) return;  // terminal gone; the hang-up is seen on input
    rest.remove_prefix(static_cast<std::size_t>(w));
  }
}

void TerminalBackend::CheckSize() {
  winsize ws{};
  if (ioctl(out_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) {
    tooSmall_ = false;  // size unknown: assume it fits
  } else {
    tooSmall_ = !HoldsTheScreen(ws.ws_col, ws.ws_row);
    renderer_.SetTerminalSize(ws.ws_col, ws.ws_row);
  }
  renderer_.Invalidate();
  if (tooSmall_) ShowTooSmallNotice(ws.ws_col, ws.ws_row);
  if (graphics_) {
    // The cell size may have changed with the font or the window.
    if (!tooSmall_) QueryTerminal(kCellSizeQuery, kResizeQueryWaitMs, true);
    PickGraphicsOutput();
    shownGraphics_ = ~0ULL;
  }
}

void TerminalBackend::ShowTooSmallNotice(int cols, int rows) {
  WriteOut(charset_.Utf8ToTerminal(TooSmallNotice(cols, rows)));
}

void TerminalBackend::HandleSignals() {
  const SignalEvents events = TakeSignalEvents();
  stillPolls_ = 0;
  if (events.continued || events.resized) CheckSize();
}

void TerminalBackend::Present() {
  EnsureSession();
  // An answer to the repeat probe that has come already counts for this
  // frame; none is waited for.
  if (repeatAsked_) Pump(0);
  if (tooSmall_) return;
  if (graphics_) return PresentGraphics();
  const CursorState cursor = ProgramCursor();
  if (renderer_.Valid() && ScreenGeneration() == shownGeneration_ && cursor == shownCursor_) return;
  frame_.clear();
  renderer_.Render(Cells(), cursor, frame_);
  shownGeneration_ = ScreenGeneration();
  shownCursor_ = cursor;
  if (frame_.empty()) return;
  WriteOut(frame_);
  ++framesShown_;
  stillPolls_ = 0;
}

void TerminalBackend::TerminalLost() {
  // Nobody is there to answer; end as a hang-up would, also where SIGHUP is
  // blocked or ignored, or does nothing to the first process of a PID
  // namespace. What the program stores, it has stored with the last answer.
  Restore({});
  signal(SIGHUP, SIG_DFL);
  sigset_t hup;
  sigemptyset(&hup);
  sigaddset(&hup, SIGHUP);
  sigprocmask(SIG_UNBLOCK, &hup, nullptr);
  raise(SIGHUP);
  _exit(128 + SIGHUP);
}

void TerminalBackend::Pump(int timeoutMs) {
  EnsureSession();
  pollfd fds[2] = {{in_, POLLIN, 0}, {WakeFd(), POLLIN, 0}};
  const nfds_t count = WakeFd() >= 0 ? 2 : 1;
  int rc;
  do {
    rc = poll(fds, count, timeoutMs);
  } while (rc < 0 && errno == EINTR && timeoutMs == 0);
  if (rc > 0) {
    if (count == 2 && (fds[1].revents & POLLIN)) HandleSignals();
    // What arrived before a hang-up is read first; then the end.
    if (fds[0].revents & POLLIN) ReadInput();
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) TerminalLost();
  }
  TakeHeldReplies(false);
  TakeEvents();  // also resolves a lone Esc whose wait is over
}

void TerminalBackend::TakeHeldReplies(bool force) {
  if (!awaitingReplies_ || !replies_.Holding()) return;
  const std::uint64_t now = MonotonicMs();
  if (!force && now < heldSinceMs_ + InputDecoder::kEscTimeoutMs) return;
  // What began like an answer was a key after all (a lone Esc).
  std::string passed;
  replies_.Flush(passed);
  decoder_.Feed(passed, now);
}

void TerminalBackend::QueryTerminal(std::string_view query, int timeoutMs, bool sizeOnly) {
  querySizeOnly_ = sizeOnly;
  replies_.ExpectAnswers();
  WriteOut(std::string(query));
  awaitingReplies_ = true;
  const std::uint64_t deadline = MonotonicMs() + static_cast<std::uint64_t>(timeoutMs);
  while (awaitingReplies_) {
    const std::uint64_t now = MonotonicMs();
    if (now >= deadline) break;
    pollfd p{in_, POLLIN, 0};
    const int rc = poll(&p, 1, static_cast<int>(deadline - now));
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL))) break;
    ReadInput();
  }
  TakeReplies();
}

void TerminalBackend::TakeReplies() {
  const GraphicsReplies& r = replies_.Replies();
  if (!querySizeOnly_) {
    answers_ = r;
  } else if (r.cellWidth > 0) {
    answers_.cellWidth = r.cellWidth;
    answers_.cellHeight = r.cellHeight;
  }
}

void TerminalBackend::PickGraphicsOutput() {
  winsize ws{};
  if (ioctl(out_, TIOCGWINSZ, &ws) != 0) ws = winsize{};
  cell_ = ResolveCellSize(answers_, ws.ws_xpixel, ws.ws_ypixel, ws.ws_col, ws.ws_row);
  const GraphicsOutput before = output_;
  rows_ = ws.ws_row;
  output_ = tooSmall_ ? GraphicsOutput::kText : ChooseGraphicsOutput(answers_, cell_, rows_);
  std::string bytes;
  if (before == GraphicsOutput::kKitty && output_ != GraphicsOutput::kKitty) AppendKittyDelete(bytes);
  const bool pixels = sessionOptions_.mouse && output_ != GraphicsOutput::kText && answers_.pixelMouse;
  if (pixels != pixelMouse_) {
    // 1006 again after 1016, for terminals that fall back to X10 reports.
    bytes += pixels ? "\x1b[?1016h" : "\x1b[?1016l\x1b[?1006h";
    pixelMouse_ = pixels;
  }
  WriteOut(bytes);
  if (pixelMouse_)
    decoder_.SetMouseMapping(MouseMapping::kGraphicsPixels, cell_.width * kViewColumns,
                             ImageHeight(output_, cell_, rows_));
  else
    decoder_.SetMouseMapping(MouseMapping::kGraphicsCells);
}

bool TerminalBackend::EnterGraphicsMode() {
  EnsureSession();
  if (!queried_) {
    queried_ = true;
    QueryTerminal(kGraphicsQuery, kQueryWaitMs, false);
  }
  graphics_ = true;
  output_ = GraphicsOutput::kText;
  PickGraphicsOutput();
  shownGraphics_ = ~0ULL;
  return true;
}

void TerminalBackend::PresentGraphics() {
  if (GraphicsGeneration() == shownGraphics_) return;
  frame_.clear();
  if (output_ == GraphicsOutput::kKitty) {
    // A picture asked for anew (entered, resized, other answers) is sent
    // whole; after that a small change goes as a patch over its cells.
    if (shownGraphics_ == ~0ULL) kitty_.Forget();
    if (!kitty_.Append(GraphicsPixels(), kViewColumns, kViewRows, frame_))
      AppendGraphicsFrame(GraphicsOutput::kText, GraphicsPixels(), GraphicsTextView(), cell_, rows_, renderer_.Mode(),
                          eighthBlocks_, &charset_, frame_);
  } else {
    AppendGraphicsFrame(output_, GraphicsPixels(), GraphicsTextView(), cell_, rows_, renderer_.Mode(), eighthBlocks_,
                        &charset_, frame_);
  }
  shownGraphics_ = GraphicsGeneration();
  WriteOut(frame_);
  ++framesShown_;
  stillPolls_ = 0;
}

void TerminalBackend::LeaveGraphicsMode() {
  std::string bytes;
  if (output_ == GraphicsOutput::kKitty) AppendKittyDelete(bytes);
  kitty_.Forget();
  if (pixelMouse_) bytes += "\x1b[?1016l\x1b[?1006h";
  pixelMouse_ = false;
  WriteOut(bytes);
  graphics_ = false;
  output_ = GraphicsOutput::kText;
  decoder_.SetMouseMapping(MouseMapping::kTextCells);
  mouse_.Drop();  // positions on the framebuffer mean nothing on the text screen
  // The text screen comes back whole, over whatever the image left.
  renderer_.Invalidate();
  shownGeneration_ = ~0ULL;
}

void TerminalBackend::ReadInput() {
  char buf[512];
  for (bool first = true;; first = false) {
    const ssize_t n = read(in_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    if (n < 0) TerminalLost();
    // Raw mode knows no end-of-file character: nothing to read where poll
    // said there is something is the end of the terminal. Later in the
    // loop it only means that everything waiting has been read.
    if (n == 0 && first) TerminalLost();
    if (n == 0) break;
    stillPolls_ = 0;
    const std::uint64_t now = MonotonicMs();
    const std::string_view bytes(buf, static_cast<std::size_t>(n));
    if (awaitingReplies_) {
      // The terminal's answers are taken out before the keys see them.
      std::string passed;
      const bool held = replies_.Holding();
      replies_.Feed(bytes, passed);
      if (!held && replies_.Holding()) heldSinceMs_ = now;
      if (replies_.Replies().deviceAttributes) {
        replies_.Flush(passed);
        awaitingReplies_ = false;
        // Answers that came after the wait (a slow link) count from now on:
        // for the picture on the screen, or the next one.
        TakeReplies();
        if (graphics_) {
          PickGraphicsOutput();
          shownGraphics_ = ~0ULL;
        }
      }
      if (!passed.empty()) decoder_.Feed(passed, now);
    } else {
      decoder_.Feed(bytes, now);
    }
    if (static_cast<std::size_t>(n) < sizeof buf) break;
  }
}

void TerminalBackend::TakeEvents() {
  InputEvent e;
  while (decoder_.Next(e, MonotonicMs())) {
    if (e.type == InputEvent::Type::kCursorReport) {
      if (repeatAsked_) {
        repeatAsked_ = false;
        CursorReportAnswered();
        renderer_.EnableRepeat(RepeatProbeSaysRepeats(e.cursor));
      }
      continue;
    }
    // Ctrl+Z as at any other program: given back to the shell until fg
    // (nothing happens where no shell could continue us).
    if (e.type == InputEvent::Type::kKey && e.key.ch == 26 && e.key.scan == 44) {
      raise(SIGTSTP);
      continue;
    }
    // While the window is too small the user sees only the notice, not what a
    // key or a click would act on (an answer, a question box): it is dropped.
    // Ctrl+C and Ctrl+Q end the program from there as an interrupt would (a
    // running test keeps what was stored with its last answer).
    if (tooSmall_) {
      if (e.type == InputEvent::Type::kKey && (e.key.ch == 3 || e.key.ch == 17) && e.key.scan != 0) raise(SIGINT);
      continue;
    }
    if (e.type == InputEvent::Type::kKey) {
      if (keys_.size() < kMaxQueuedKeys) keys_.push_back(e.key);
      continue;
    }
    mouse_.Arrive(e.mouse, framesShown_);
  }
}

bool TerminalBackend::PollKey(KeyStroke& key) {
  Pump(0);
  if (keys_.empty()) return false;
  key = keys_.front();
  keys_.pop_front();
  return true;
}

MouseReport TerminalBackend::Mouse() {
  // The program asks about the screen it has drawn: show it first, so that a
  // click made on the screen before does not act on this one.
  Present();
  Pump(0);
  return mouse_.Read(framesShown_);
}

void TerminalBackend::Idle() { Wait(-1); }

void TerminalBackend::IdleAtMost(unsigned ms) { Wait(static_cast<int>(ms)); }

// Waits longer the longer nothing happens, but never past capMs (none if -1).
void TerminalBackend::Wait(int capMs) {
  Present();
  static constexpr int kStillWaitsMs[] = {10, 100, 1000};
  int timeout = stillPolls_ < std::size(kStillWaitsMs) ? kStillWaitsMs[stillPolls_] : -1;
  ++stillPolls_;
  if (capMs >= 0 && (timeout < 0 || timeout > capMs)) timeout = capMs;
  const int pending = decoder_.MsUntilResolved(MonotonicMs());
  if (pending >= 0 && (timeout < 0 || pending < timeout)) timeout = pending;
  // A possible answer held back goes on as keys when the Esc wait since it
  // began is over.
  if (awaitingReplies_ && replies_.Holding()) {
    const std::uint64_t now = MonotonicMs(), due = heldSinceMs_ + InputDecoder::kEscTimeoutMs;
    const int held = now >= due ? 0 : static_cast<int>(due - now);
    if (timeout < 0 || held < timeout) timeout = held;
  }
  if (!keys_.empty() || mouse_.Pending()) timeout = 0;
  Pump(timeout);
}

void TerminalBackend::Sound(unsigned hz) {
  tone::ToneStart(hz);
}

void TerminalBackend::NoSound() {
  tone::ToneStop();
}

void TerminalBackend::Delay(unsigned ms) {
  Present();
  timespec until{};
  clock_gettime(CLOCK_MONOTONIC, &until);
  until.tv_sec += static_cast<time_t>(ms / 1000);
  until.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
  if (until.tv_nsec >= 1000000000L) {
    until.tv_sec += 1;
    until.tv_nsec -= 1000000000L;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
  HandleSignals();
}

DateTime TerminalBackend::Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  const time_t t = ts.tv_sec;
  tm local{};
  localtime_r(&t, &local);
  return DateTimeOf(local, static_cast<int>(ts.tv_nsec / 10000000L));
}

void TerminalBackend::Restore(std::string_view lastWords) {
  NoSound();
  if (!SessionOpen() && !lastWords.empty()) {
    // Never set up (the usage page): the words go to the screen as they are.
    WriteOut(charset_.ToTerminal(lastWords));
    return;
  }
  CloseSession(lastWords);
}

void TerminalBackend::Exit(int code) { std::exit(code); }

}  // namespace zor::platform::terminal
