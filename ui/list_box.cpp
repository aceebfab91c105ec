#include "ui/list_box.h"

#include <algorithm>
#include <cmath>

#include "platform/cp437.h"
#include "platform/screen.h"
#include "ui/internal.h"
#include "ui/key_queue.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace zor::ui {

using namespace zor::literals;

void AddListLine(LineList& list, std::string_view text) { list.emplace_back(text.substr(0, 78)); }

void FreeList(LineList& list) { list.clear(); }

int PickList(int top, int bottom, const LineList& list, int fg, int bg, int frameStyle, std::string_view title) {
  LineSource source;
  source.count = static_cast<int>(list.size());
  for (const auto& line : list) source.width = std::max(source.width, static_cast<int>(line.size()));
  source.text = [&list](int n) { return list[static_cast<std::size_t>(n - 1)]; };
  return PickList(top, bottom, source, fg, bg, frameStyle, title);
}

int PickList(int top, int bottom, const LineSource& list, int fg, int bg, int frameStyle, std::string_view title) {
  ColorScheme& cs = Colors();
  const std::uint8_t oldAttr = platform::TextAttr();
  top = std::clamp(top, 0, 20);
  bottom = std::clamp(bottom, 5, 24);
  if (bottom < top + 2) bottom = top + 2;
  const int count = std::max(list.count, 0);
  const int maxLen = std::max(static_cast<int>(title.size()) + 12, std::min(list.width, 78));
  const int w = maxLen + 2;
  int left = 1, right = 80;
  if (w < 80) {
    left = 40 - w / 2;
    right = left + w - 1;
  }
  const int inner = right - left - 1;
  const int rows = bottom - top - 1;
  const bool scrollable = count > rows;
  const auto normal = platform::Attr(fg, bg);
  const auto reverse = platform::Attr(bg, fg % 8);

  if (right <= 78) cs.ShadowNext = true;
  const std::uint8_t oldWinText = cs.WinText, oldWinBack = cs.WinBack;
  cs.WinText = static_cast<std::uint8_t>(fg);
  cs.WinBack = static_cast<std::uint8_t>(bg);
  OpenWindow(kListBoxWindowId, left, top, right, bottom, frameStyle);

  detail::HideMouse();
  detail::PutChar(right, top + 1, 30, reverse);
  detail::PutChar(right, bottom - 1, 31, reverse);
  for (int r = top + 2; r <= bottom - 2; ++r) detail::PutChar(right, r, 176, reverse);
  detail::Put(left + 2, top, "[■]"_cp, normal);
  detail::Put(left + (inner - static_cast<int>(title.size())) / 2 + 1, top, title, normal);
  detail::ShowMouse();

  int first = 1, pos = 1, thumb = 0;
  auto drawPage = [&] {
    detail::HideMouse();
    for (int i = 1; i <= rows; ++i) {
      const int n = first + i - 1;
      std::string text = n <= count ? list.text(n).substr(0, 78) : std::string();
      text.resize(static_cast<std::size_t>(std::max(inner, 0)), ' ');
      detail::Put(left + 1, top + i, text, i == pos ? reverse : normal);
    }
    detail::ShowMouse();
  };
  drawPage();

  auto pageUp = [&] { first = std::max(first - rows, 1); };
  auto pageDown = [&] {
    if (first + 2 * rows <= count)
      first += rows;
    else
      first = count - rows + 1;
  };

  int result = -1;
  while (result < 0) {
    // Thumb: the place of the highlighted line in the list, halves away from zero.
    const double exact = static_cast<double>(first + pos - 2) * (rows - 2) / (count + 1);
    int t = static_cast<int>(std::lround(exact)) + top + 2;
    t = std::min(t, bottom - 2);
    if (t != thumb) {
      detail::HideMouse();
      if (thumb != 0) detail::PutChar(right, thumb, 176, reverse);
      detail::PutChar(right, t, 254, reverse);
      detail::ShowMouse();
      thumb = t;
    }
    if (MouseButtonDown()) {
      int x = 0, y = 0, buttons = 0;
      MouseGetState(x, y, buttons);
      MouseWaitRelease();
      const int col = MouseColumn(x), row = MouseRow(y);
      if (col > left && col < right && row > top && row < bottom) {
        result = first + row - top - 1;
        break;
      }
      bool up = false, down = false;
      if (col == right && row >= top + 2 && row <= bottom - 2) {
        if (row > thumb) down = true;
        if (row < thumb) up = true;
      }
      if (col == left + 3 && row == top) {
        result = 0;
        break;
      }
      if (col == right && row == top + 1) up = true;
      if (col == right && row == bottom - 1) down = true;
      if (scrollable && (up || down)) {
        if (up) pageUp();
        if (down) pageDown();
        drawPage();
      }
      continue;
    }
    if (!KeyWaiting()) {
      WaitForInput();
      continue;
    }
    const std::uint8_t ch = GetKey();
    if (ch == keys::kEnter) {
      result = first + pos - 1;
      break;
    }
    if (ch == keys::kEsc) {
      result = 0;
      break;
    }
    if (ch != 0) continue;
    const std::uint8_t scan = GetKey();
    switch (scan) {
      case keys::kDown:
        if (pos < rows && first + pos <= count)
          ++pos;
        else if (first + rows <= count)
          ++first;
        break;
      case keys::kUp:
        if (pos > 1)
          --pos;
        else if (first > 1)
          --first;
        break;
      case keys::kPgDn: if (scrollable) pageDown(); break;
      case keys::kPgUp: if (scrollable) pageUp(); break;
      case keys::kHome: if (scrollable) first = 1; break;
      case keys::kEnd: if (scrollable) first = count - rows + 1; break;
      default: continue;
    }
    drawPage();
  }
  CloseWindow(kListBoxWindowId);
  cs.WinText = oldWinText;
  cs.WinBack = oldWinBack;
  platform::SetTextAttr(oldAttr);
  return result;
}

}  // namespace zor::ui
