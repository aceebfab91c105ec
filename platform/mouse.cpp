/*
 * Forwards driver calls to the current backend and counts them. Above that, functions taking a
 * MouseDriver reach the driver only while present is true, which MouseReset sets from the driver's
 * answer.
 */
#include "platform/mouse.h"

namespace zor::platform {
namespace {
unsigned long calls = 0;
}

int MouseDriverReset(int& buttons) {
  ++calls;
  Backend& backend = CurrentBackend();
  backend.SetMouseCursorVisible(false);
  if (!backend.MousePresent()) {
    buttons = 0;
    return 0;
  }
  buttons = 3;
  return 0xFFFF;
}

void MouseDriverShow() {
  ++calls;
  CurrentBackend().SetMouseCursorVisible(true);
}

void MouseDriverHide() {
  ++calls;
  CurrentBackend().SetMouseCursorVisible(false);
}

MouseReport MouseDriverState() {
  ++calls;
  return CurrentBackend().Mouse();
}

unsigned long MouseDriverCallCount() { return calls; }

// Not a numbered driver function, so the call count stays as it is.
void DropMouseChanges() { CurrentBackend().DropMouseChanges(); }

int MouseReset(MouseDriver& m) {
  int buttons = 0;
  m.present = MouseDriverReset(buttons) != 0;
  m.visible = false;
  return m.present ? buttons : 0;
}

void MouseShow(MouseDriver& m) {
  // Only a real change reaches the driver: a second MouseShow in a row makes no call and adds
  // nothing to the count.
  if (m.present && !m.visible) {
    MouseDriverShow();
    m.visible = true;
  }
}

void MouseHide(MouseDriver& m) {
  if (m.present && m.visible) {
    MouseDriverHide();
    m.visible = false;
  }
}

void MouseGetState(MouseDriver& m, int& x, int& y, int& buttons) {
  if (!m.present) {
    buttons = 0;
    return;
  }
  const MouseReport r = MouseDriverState();
  buttons = r.buttons & 0xFF;
  x = r.x;
  y = r.y;
}

bool MouseButtonDown(MouseDriver& m) {
  if (!m.present) return false;
  return (MouseDriverState().buttons & 0xFF) != 0;
}

void MouseWaitRelease(MouseDriver& m) {
  // Every pass of the loop reads the state afresh, so waiting raises the call count.
  if (!m.present) return;
  while (MouseButtonDown(m)) CurrentBackend().Idle();
}

}  // namespace zor::platform
