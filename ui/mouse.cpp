/*
 * Keeps one mouse driver instance, made on the first call of Mouse, and passes it to the matching
 * platform function in each operation, so that they share one state.
 */
#include "ui/mouse.h"

#include "ui/internal.h"

namespace zor::ui {

platform::MouseDriver& Mouse() {
  static platform::MouseDriver driver;
  return driver;
}

int MouseReset() { return platform::MouseReset(Mouse()); }
void MouseShow() { platform::MouseShow(Mouse()); }
void MouseHide() { platform::MouseHide(Mouse()); }
void MouseGetState(int& x, int& y, int& buttons) { platform::MouseGetState(Mouse(), x, y, buttons); }
bool MouseButtonDown() { return platform::MouseButtonDown(Mouse()); }
void MouseWaitRelease() { platform::MouseWaitRelease(Mouse()); }

namespace detail {
void HideMouse() { MouseHide(); }
void ShowMouse() { MouseShow(); }
}  // namespace detail

}  // namespace zor::ui
