// The mouse driver (interrupt 33h, functions 0–3) and the MouseDriver state that
// remembers whether a driver answered and whether this user has shown the cursor.
#pragma once

#include "platform/backend.h"

namespace zor::platform {

// Driver functions by number.
int MouseDriverReset(int& buttons);          // function 0: status (≠ 0 = installed)
void MouseDriverShow();                      // function 1
void MouseDriverHide();                      // function 2
MouseReport MouseDriverState();              // function 3
// Number of driver calls made so far (tests check the show/hide discipline).
unsigned long MouseDriverCallCount();
// Forgets the button changes the driver has not reported yet; a button they
// pressed counts as up until it is released. Paired with dropping waiting keys.
void DropMouseChanges();

struct MouseDriver {
  bool present = false;
  bool visible = false;
};

int MouseReset(MouseDriver& m);
void MouseShow(MouseDriver& m);
void MouseHide(MouseDriver& m);
// x and y are left unchanged without a driver.
void MouseGetState(MouseDriver& m, int& x, int& y, int& buttons);
bool MouseButtonDown(MouseDriver& m);
void MouseWaitRelease(MouseDriver& m);

}  // namespace zor::platform
