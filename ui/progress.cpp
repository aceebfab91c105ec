#include "ui/progress.h"

#include <cmath>
#include <string>

#include "platform/backend.h"
#include "platform/screen.h"
#include "ui/frames.h"
#include "ui/internal.h"
#include "ui/screen.h"

namespace zor::ui {

namespace {
int lastShown = -1;
}

namespace detail {
void ResetProgress() { lastShown = -1; }
}  // namespace detail

void ProgressOpen(std::string_view title) {
  const std::uint8_t oldAttr = platform::TextAttr();
  Colors().ShadowNext = true;
  OpenWindow(kProgressWindowId, 10, 10, 70, 17, kFrameDouble);
  SetWindowColors();
  WriteAt(16, 12, title);
  WriteAt(15, 14, std::string(50, static_cast<char>(176)));
  WriteAt(15, 15, "0%                      50%                      100%");
  platform::SetTextAttr(oldAttr);
  lastShown = -1;
  // The caller works on without looking at the keyboard, and the terminal is
  // only brought up to date when a program waits: the window is shown now.
  platform::CurrentBackend().Present();
}

void ProgressUpdate(double percent) {
  if (!(percent > 0)) return;
  if (percent > 100) percent = 100;
  const int n = static_cast<int>(std::lround(percent / 2));
  if (n == lastShown) return;
  lastShown = n;
  if (n == 0) return;
  const std::uint8_t oldAttr = platform::TextAttr();
  SetWindowColors();
  WriteAt(15, 14, std::string(static_cast<std::size_t>(n), static_cast<char>(219)));
  platform::SetTextAttr(oldAttr);
  platform::CurrentBackend().Present();
}

void ProgressClose() { CloseWindow(kProgressWindowId); }

}  // namespace zor::ui
