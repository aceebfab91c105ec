// A tiny full-screen program for the graphics tests on a pseudo-terminal:
// 'g' enters graphics mode and draws a known picture (and a text view),
// every key read in graphics mode is remembered, 'l' leaves graphics mode
// and shows those keys, 'q' ends.
#include <string>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/terminal/run.h"

using namespace zor::platform;

namespace {

void Show(int row, const std::string& text) {
  GotoXY(1, row);
  std::string line = text;
  line.resize(60, ' ');
  WriteText(line);
  GotoXY(81, 25);
}

// Four colour bands and a white box, and the view's own text.
void DrawPicture() {
  const int colours[] = {1, 4, 7, 12};
  for (int i = 0; i < 4; ++i) {
    SetFillColor(colours[i]);
    FillRect(0, 88 * i, 639, 88 * i + 87);
  }
  SetFillColor(15);
  FillRect(100, 100, 139, 139);
  TextView view{};
  const std::u32string text = U"Textansicht ▁▂▃▄▅▆▇█";
  for (std::size_t i = 0; i < text.size(); ++i) view[i] = ViewCell{text[i], 15, 1};
  SetGraphicsTextView(view);
}

int Probe() {
  SetTextAttr(0x1F);
  ClearScreen();
  Show(1, "Grafikprobe bereit");
  SetTextWindow(1, 1, 81, 25);
  GotoXY(81, 25);
  std::string keys;
  MouseReport shown{-1, -1, -1};
  for (;;) {
    if (GraphicsActive()) {
      const MouseReport m = CurrentBackend().Mouse();
      if (m.buttons != shown.buttons || m.x != shown.x || m.y != shown.y) {
        shown = m;
        keys += "M" + std::to_string(m.buttons) + "," + std::to_string(m.x) + "," + std::to_string(m.y) + " ";
      }
    }
    if (!KeyPressed()) {
      WaitForInput();
      continue;
    }
    const KeyStroke k = ReadKeyStroke();
    if (GraphicsActive()) {
      if (k.ch == 'l') {
        LeaveGraphics();
        Show(5, "Tasten: " + keys);
        keys.clear();
        continue;
      }
      if (k.ch == 'p' || k.ch == 'r') {
        // The white box pressed (dark grey) and raised again, as a button.
        SetFillColor(k.ch == 'p' ? 8 : 15);
        FillRect(100, 100, 139, 139);
        continue;
      }
      keys += std::to_string(k.ch) + " ";
      continue;
    }
    switch (k.ch) {
      case 'g':
        if (!EnterGraphics()) return 2;
        DrawPicture();
        break;
      case 'q': return 3;
      default: Show(3, "Taste " + std::to_string(k.ch)); break;
    }
  }
}

}  // namespace

int main() { return zor::platform::terminal::RunFullScreen(Probe); }
