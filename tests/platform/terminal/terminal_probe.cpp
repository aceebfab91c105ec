// A tiny full-screen program for the real-terminal tests: shows a screen,
// echoes each key and the mouse state, and ends in the way a key asks for.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/terminal/run.h"

using namespace zor::platform;
using namespace zor::literals;

namespace {

// Deep recursion until the stack is gone (the limit is never reached).
int Overrun(long depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (depth > 1'000'000'000L) return frame[0];
  return Overrun(depth + 1) + frame[0];
}

void Show(int row, const std::string& text) {
  GotoXY(1, row);
  std::string line = text;
  line.resize(40, ' ');
  WriteText(line);
}

int Probe() {
  SetTextAttr(0x1F);
  ClearScreen();
  GotoXY(1, 1);
  WriteText("Probe bereit: Größe ╔═╗ ░▒▓"_cp);
  GotoXY(1, 25);
  SetTextAttr(0x70);
  WriteText("Statuszeile"_cp);
  SetTextAttr(0x1F);
  // The cursor parked beyond the last column, as the UI library does.
  SetTextWindow(1, 1, 81, 25);
  GotoXY(81, 25);
  MouseReport shown{-1, -1, -1};
  for (;;) {
    const MouseReport m = CurrentBackend().Mouse();
    if (m.buttons != shown.buttons || m.x != shown.x || m.y != shown.y) {
      shown = m;
      Show(4, "Maus " + std::to_string(m.buttons) + " " + std::to_string(m.x) + " " + std::to_string(m.y));
      GotoXY(81, 25);
    }
    if (!KeyPressed()) {
      WaitForInput();
      continue;
    }
    const KeyStroke k = ReadKeyStroke();
    Show(3, "Taste " + std::to_string(k.ch) + " " + std::to_string(k.scan));
    GotoXY(81, 25);
    switch (k.ch) {
      case 'q': return 3;
      case 'x': ExitProgram(5, "\r\nLetzte Worte: Größe\r\n"_cp);
      case 'e': std::exit(6);
      case 'a': std::abort();
      case 's': raise(SIGSEGV); break;
      case 'o': return Overrun(0);
      case 'm': throw std::bad_alloc();
      case 'r':  // a run of one character, for terminals that repeat
        GotoXY(1, 6);
        WriteText(std::string(60, static_cast<char>(176)));
        GotoXY(81, 25);
        break;
      case 'c':
        GotoXY(10, 10);
        SetCursorVisible(true);
        break;
      default: break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (FILE* f = std::fopen(argv[1], "w")) {
      std::fprintf(f, "%d\n", static_cast<int>(getpid()));
      std::fclose(f);
    }
  }
  return zor::platform::terminal::RunFullScreen(Probe);
}
