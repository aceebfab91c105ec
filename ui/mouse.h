// The library's own mouse driver instance: all text screens hide and show the
// mouse cursor and read the mouse through it. (The statistics chart keeps its
// own instance.)
#pragma once

#include "platform/mouse.h"

namespace zor::ui {

platform::MouseDriver& Mouse();

// The driver operations on the library's instance.
int MouseReset();
void MouseShow();
void MouseHide();
// x and y in driver pixels; left unchanged without a driver.
void MouseGetState(int& x, int& y, int& buttons);
bool MouseButtonDown();
void MouseWaitRelease();

// Driver pixels → 1-based cell (column = x div 8 + 1, row = y div 8 + 1).
inline int MouseColumn(int x) { return x / 8 + 1; }
inline int MouseRow(int y) { return y / 8 + 1; }

}  // namespace zor::ui
