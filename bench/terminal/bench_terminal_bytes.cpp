// Bytes sent to the terminal for a recorded series of screen updates: our
// renderer against ncurses drawing the same series, for xterm-256color (a
// terminal that repeats characters, REP) and for terminals that do not
// (tmux-256color, linux). The goal is at most 0.8 x ncurses for each TERM;
// a miss is the exit status.
#include <curses.h>

#include <clocale>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "bench/terminal/screen_series.h"
#include "platform/cp437.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/renderer.h"

namespace {

using zor::bench::Frame;
using namespace zor::platform;
using namespace zor::platform::terminal;

// One renderer serves the whole series, so its state carries over from frame to frame. The output
// string starts empty each time, so its size is the cost of that frame alone.
std::vector<long> OurBytes(const std::vector<Frame>& frames, ColourMode mode, bool bce, bool repeat = false) {
  Renderer renderer(mode, bce);
  renderer.EnableRepeat(repeat);
  std::vector<long> bytes;
  const CursorState parked{false, 81, 25};
  for (const Frame& f : frames) {
    if (f.repaintAll) renderer.Invalidate();
    std::string out;
    renderer.Render(f.cells, parked, out);
    bytes.push_back(static_cast<long>(out.size()));
  }
  return bytes;
}

std::vector<long> NcursesBytes(const std::vector<Frame>& frames, const char* term = "xterm-256color") {
  std::setlocale(LC_ALL, "C.UTF-8");
  FILE* out = std::tmpfile();
  FILE* in = std::fopen("/dev/null", "r");
  SCREEN* screen = newterm(term, out, in);
  if (screen == nullptr) {
    std::fclose(out);
    std::fclose(in);
    return {};
  }
  set_term(screen);
  start_color();
  for (int a = 0; a < 128; ++a) init_pair(static_cast<short>(a + 1), static_cast<short>(AnsiColour(a & 15)),
                                          static_cast<short>(AnsiColour((a >> 4) & 7)));
  curs_set(0);
  leaveok(stdscr, TRUE);
  std::fflush(out);
  long before = std::ftell(out);
  std::vector<long> bytes;
  for (const Frame& f : frames) {
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kColumns; ++col) {
        const Cell& c = f.cells[static_cast<std::size_t>(row * kColumns + col)];
        wchar_t wc[2] = {static_cast<wchar_t>(kCp437Unicode[c.ch]), 0};
        cchar_t cc;
        setcchar(&cc, wc, (c.attr & 0x80) ? A_BLINK : A_NORMAL, static_cast<short>((c.attr & 0x7F) + 1), nullptr);
        mvadd_wch(row, col, &cc);
      }
    }
    if (f.repaintAll) clearok(curscr, TRUE);
    refresh();
    std::fflush(out);
    const long now = std::ftell(out);
    bytes.push_back(now - before);
    before = now;
  }
  endwin();
  delscreen(screen);
  std::fclose(out);
  std::fclose(in);
  return bytes;
}

}  // namespace

int main() {
  const std::vector<Frame> frames = zor::bench::ScreenSeries();
  // xterm-256color erases in the background colour (bce), as its terminfo says.
  const auto ansi = OurBytes(frames, ColourMode::kAnsi16, true);
  const auto truecolor = OurBytes(frames, ColourMode::kTrueColor, true);
  const auto noBce = OurBytes(frames, ColourMode::kAnsi16, false);
  // A terminal that repeats characters (REP), as xterm does.
  const auto repeat = OurBytes(frames, ColourMode::kAnsi16, true, true);
  const auto curses = NcursesBytes(frames);
  std::printf("Bytes written per screen update (TERM=xterm-256color, 16 colours; truecolor for comparison)\n");
  std::printf("%-22s %10s %10s %12s %12s %10s\n", "update", "zor", "ncurses", "zor 24-bit", "zor no bce", "zor rep");
  long sumOurs = 0, sumCurses = 0, sumTrue = 0, sumNoBce = 0, sumRepeat = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    std::printf("%-22s %10ld %10ld %12ld %12ld %10ld\n", frames[i].what.c_str(), ansi[i], curses[i], truecolor[i], noBce[i],
                repeat[i]);
    sumOurs += ansi[i];
    sumCurses += curses[i];
    sumTrue += truecolor[i];
    sumNoBce += noBce[i];
    sumRepeat += repeat[i];
  }
  std::printf("%-22s %10ld %10ld %12ld %12ld %10ld\n", "total", sumOurs, sumCurses, sumTrue, sumNoBce, sumRepeat);
  constexpr double kGoal = 0.8;
  bool met = true;
  const auto ratio = [&](const char* what, long ours, long theirs) {
    const double r = static_cast<double>(ours) / static_cast<double>(theirs);
    std::printf("%-46s %.3f (goal at most %.1f) %s\n", what, r, kGoal, r <= kGoal ? "ok" : "MISSED");
    met = met && r <= kGoal;
  };
  ratio("xterm-256color, zor with REP / ncurses:", sumRepeat, sumCurses);
  // The same series where nothing is repeated: ncurses for those entries.
  for (const char* term : {"tmux-256color", "linux"}) {
    const auto theirs = NcursesBytes(frames, term);
    if (theirs.empty()) {
      std::printf("%s: no terminfo entry here, skipped\n", term);
      continue;
    }
    long sumTheirs = 0;
    for (long b : theirs) sumTheirs += b;
    const std::string what = std::string(term) + ", zor (no REP) / ncurses (" + std::to_string(sumTheirs) + "):";
    ratio(what.c_str(), sumOurs, sumTheirs);
  }
  return met ? 0 : 1;
}
