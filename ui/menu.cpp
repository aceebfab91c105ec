#include "ui/menu.h"

#include <algorithm>
#include <array>
#include <list>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/scan_codes.h"
#include "platform/screen.h"
#include "ui/frames.h"
#include "ui/internal.h"
#include "ui/key_queue.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace zor::ui {

using platform::Cell;
using namespace zor::literals;

namespace {

constexpr int kMaxItems = 20;
constexpr std::size_t kMaxItemText = 30;

struct MenuTitle {
  std::string title;
  int index = 0;
  int column = 0;
  int command = 0;
  int hotkeyPos = 0;
  std::uint8_t hotkeyScan = 0;
};

struct MenuItem {
  int command = 0;
  std::string text;
  std::uint8_t hotkey = 0;
  int hotkeyPos = 0;
};

struct PullDownMenu {
  int id = 0;
  // Copied from the colour scheme in DefineMenu, so a later change of scheme leaves a defined menu
  // as it is.
  std::uint8_t back = 0, frame = 0, text = 0, selBack = 0, selText = 0, hotkey = 0;
  int frameStyle = 1;
  int x = 0, y = 0;
  int width = 0;
  int count = 0;
  bool shown = false;
  int current = 1;
  bool closeBox = false;
  std::vector<Cell> saved;  // columns x … x + width + 3, rows y … y + count + 2
  std::vector<MenuItem> items;
};

struct State {
  std::vector<MenuTitle> titles;
  int currentTitle = 1;
  // The title index under each column, 0 where there is none. It must stay in step with titles, as
  // RunMenuBar finds a clicked title through it alone.
  std::array<int, 81> columnMap{};  // index by column 1–80
  // A list, so that pointers from FindMenu stay valid while other menus are added.
  std::list<PullDownMenu> menus;
};

State& S() {
  static State state;
  return state;
}

// Searches from the oldest menu on, so with a duplicate id the one defined first is found; null if
// there is none.
PullDownMenu* FindMenu(int id) {
  for (auto& m : S().menus)
    if (m.id == id) return &m;
  return nullptr;
}

bool IsAltLetter(std::uint8_t scan) {
  const auto& letters = platform::keys::kLetterScan;
  return std::find(letters.begin(), letters.end(), scan) != letters.end();
}

std::uint8_t A(int fg, int bg) { return platform::Attr(fg, bg); }

// Rewrites the attributes of one item row, highlighted or not.
void PaintItem(const PullDownMenu& m, int k, bool highlighted) {
  if (k < 1 || k > m.count) return;
  detail::HideMouse();
  const MenuItem& item = m.items[static_cast<std::size_t>(k - 1)];
  const int bg = highlighted ? m.selBack : m.back;
  const int fg = highlighted ? m.selText : m.text;
  for (int i = 1; i <= m.width; ++i) {
    const std::uint8_t attr = (i == item.hotkeyPos) ? A(m.hotkey, bg) : A(fg, bg);
    platform::WriteCellAttr(m.x + i, m.y + k, attr);
  }
  detail::ShowMouse();
}

}  // namespace

namespace detail {
void ResetMenus() {
  S().menus.clear();
}
}  // namespace detail

void InitMenuBar() {
  State& s = S();
  MouseReset();
  s.columnMap.fill(0);
  s.titles.clear();
  s.currentTitle = 1;
}

void AddMenuTitle(std::string_view title, int column, int command, int hotkeyPos) {
  State& s = S();
  CheckMemory(31);
  MenuTitle t;
  t.title = std::string(title.substr(0, 20));
  t.index = static_cast<int>(s.titles.size()) + 1;
  t.column = column;
  t.command = command;
  t.hotkeyPos = hotkeyPos;
  if (hotkeyPos >= 1 && hotkeyPos <= static_cast<int>(t.title.size()))
    t.hotkeyScan = platform::keys::LetterScan(t.title[static_cast<std::size_t>(hotkeyPos - 1)]);
  // A title of 5 characters at column 10 claims columns 10 to 14. Columns off the screen are
  // skipped, and where titles overlap the later one gets the click.
  for (int c = column; c < column + static_cast<int>(t.title.size()); ++c)
    if (c >= 1 && c <= 80) s.columnMap[static_cast<std::size_t>(c)] = t.index;
  s.titles.push_back(std::move(t));
}

int DrawMenuBar(int selected) {
  State& s = S();
  const ColorScheme& c = Colors();
  detail::HideMouse();
  const std::uint8_t oldAttr = platform::TextAttr();
  if (s.titles.empty()) {
    detail::ShowMouse();
    return 0;
  }
  SetTextColors(c.BarText, c.BarBack);
  detail::Out(1, 1, std::string(80, ' '));
  int result = 0;
  const int wanted = selected == 0 ? s.currentTitle : selected;
  for (const MenuTitle& t : s.titles) {
    const bool sel = t.index == wanted;
    int bg = c.BarBack;
    if (sel) {
      s.currentTitle = t.index;
      result = t.command;
      bg = c.BarSelBack;
      SetTextColors(c.BarSelText, c.BarSelBack);
    } else {
      SetTextColors(c.BarText, c.BarBack);
    }
    detail::Out(t.column, 1, t.title);
    if (t.hotkeyPos >= 1 && t.hotkeyPos <= static_cast<int>(t.title.size()))
      detail::PutChar(t.column + t.hotkeyPos - 1, 1,
                      static_cast<std::uint8_t>(t.title[static_cast<std::size_t>(t.hotkeyPos - 1)]),
                      A(c.BarHotkey, bg));
  }
  platform::SetTextAttr(oldAttr);
  detail::ShowMouse();
  HideCursor();
  return result;
}

int RunMenuBar() {
  State& s = S();
  const std::uint8_t oldAttr = platform::TextAttr();
  const int count = static_cast<int>(s.titles.size());
  int sel = s.currentTitle;
  DrawMenuBar(0);
  detail::ShowMouse();
  int command = 0;
  for (;;) {
    bool chosen = false;
    if (!KeyWaiting()) {
      int x = 0, y = 0, buttons = 0;
      MouseGetState(x, y, buttons);
      if (buttons == 1 && y / 8 == 0) {
        const int col = MouseColumn(x);
        const int entry = (col >= 1 && col <= 80) ? s.columnMap[static_cast<std::size_t>(col)] : 0;
        if (entry != 0) {
          sel = entry;
          command = DrawMenuBar(sel);
          MouseWaitRelease();
          break;
        }
      }
      WaitForInput();
      continue;
    }
    const std::uint8_t ch = GetKey();
    if (ch == 0) {
      const std::uint8_t scan = GetKey();
      if (scan == keys::kRight) {
        ++sel;
      } else if (scan == keys::kLeft || scan == keys::kShiftTab) {
        --sel;
      } else if (scan != 0) {
        int found = 0;
        for (const MenuTitle& t : s.titles)
          if (t.hotkeyScan == scan) found = t.index;
        if (found != 0) {
          sel = found;
          chosen = true;
        }
      }
    } else if (ch == keys::kEnter) {
      chosen = true;
    } else if (ch == keys::kTab) {
      ++sel;
    } else if (ch == keys::kEsc) {
      DrawMenuBar(0);
      platform::SetTextAttr(oldAttr);
      return 0;
    }
    if (sel < 1) sel = count;
    if (sel > count) sel = 1;
    command = DrawMenuBar(sel);
    if (chosen) break;
  }
  platform::SetTextAttr(oldAttr);
  detail::ShowMouse();
  HideCursor();
  return command;
}

void DefineMenu(int id, int frameStyle) {
  CheckMemory(1589);
  const ColorScheme& c = Colors();
  PullDownMenu m;
  m.id = id;
  m.back = c.MenuBack;
  m.frame = c.MenuFrame;
  m.text = c.MenuText;
  m.selBack = c.MenuSelBack;
  m.selText = c.MenuSelText;
  m.hotkey = c.MenuHotkey;
  m.frameStyle = std::clamp(frameStyle, kFrameBlank, kFrameDouble);
  S().menus.push_back(std::move(m));
}

void AddMenuItem(int menuId, int command, std::string_view text, int hotkeyPos) {
  PullDownMenu* m = FindMenu(menuId);
  if (m == nullptr) return;
  // The room for the saved screen holds twenty items.
  if (m->count >= kMaxItems) return;
  CheckMemory(39);
  MenuItem item;
  item.command = command;
  item.text = std::string(text.substr(0, kMaxItemText));
  if (hotkeyPos >= 1 && hotkeyPos < static_cast<int>(item.text.size())) {
    item.hotkeyPos = hotkeyPos;
    item.hotkey = detail::UpCase(static_cast<std::uint8_t>(item.text[static_cast<std::size_t>(hotkeyPos - 1)]));
  }
  // The width only grows. ShowMenu and HideMenu both work from width and count, so items must be
  // added before the menu is shown; otherwise the saved cells would no longer fit.
  m->width = std::max(m->width, static_cast<int>(item.text.size()));
  m->items.push_back(std::move(item));
  ++m->count;
}

void AddMenuItems(int menuId, std::span<const MenuItemDef> items) {
  for (const MenuItemDef& item : items) AddMenuItem(menuId, item.number, item.text, item.hotkeyPos);
}

void ShowMenu(int id, int x, int y, bool withCloseBox) {
  detail::HideMouse();
  const std::uint8_t oldAttr = platform::TextAttr();
  PullDownMenu* m = FindMenu(id);
  if (m == nullptr || m->count == 0) {
    detail::ShowMouse();
    return;
  }
  m->x = x;
  m->y = y;
  m->closeBox = withCloseBox;
  m->shown = true;
  const int w = m->width, n = m->count;
  m->saved.clear();
  // The box is w + 2 by n + 2 cells, and its shadow adds two columns and one row. For w = 6 and n
  // = 1 that makes 10 * 4 = 40 cells.
  m->saved.reserve(static_cast<std::size_t>((w + 4) * (n + 3)));
  for (int row = y; row <= y + n + 2; ++row)
    for (int col = x; col <= x + w + 3; ++col) {
      m->saved.push_back(platform::ReadCell(col, row));
      // Each cell is read before it is darkened. Everything from two columns in and one row down
      // gets attribute 8; the box is then drawn over it, which leaves the shadow at the right and
      // below.
      if (col >= x + 2 && row >= y + 1) platform::WriteCellAttr(col, row, 8);
    }
  const FrameGlyphs& g = FrameGlyphsOf(m->frameStyle);
  const std::uint8_t frameAttr = A(m->frame, m->back);
  std::string top(1, static_cast<char>(g.topLeft));
  if (withCloseBox) {
    top.push_back(static_cast<char>(g.horizontal));
    // The square ends up in column x + 3, where RunMenuPass looks for the click. Up to the closing
    // bracket, the corner and four of the w columns are used, hence w - 4 below.
    top += "[■]"_cp;
    if (w > 4) top.append(static_cast<std::size_t>(w - 4), static_cast<char>(g.horizontal));
  } else {
    top.append(static_cast<std::size_t>(w), static_cast<char>(g.horizontal));
  }
  top.push_back(static_cast<char>(g.topRight));
  detail::Put(x, y, top, frameAttr);
  for (int k = 1; k <= n; ++k) {
    detail::PutChar(x, y + k, g.vertical, frameAttr);
    detail::Put(x + 1, y + k, std::string(static_cast<std::size_t>(w), ' '), A(m->text, m->back));
    detail::PutChar(x + w + 1, y + k, g.vertical, frameAttr);
  }
  std::string bottom(1, static_cast<char>(g.bottomLeft));
  bottom.append(static_cast<std::size_t>(w), static_cast<char>(g.horizontal));
  bottom.push_back(static_cast<char>(g.bottomRight));
  detail::Put(x, y + n + 1, bottom, frameAttr);
  for (int k = 1; k <= n; ++k) {
    MenuItem& item = m->items[static_cast<std::size_t>(k - 1)];
    if (static_cast<int>(item.text.size()) < w) item.text.resize(static_cast<std::size_t>(w), ' ');
    detail::Put(x + 1, y + k, item.text, A(m->text, m->back));
    if (item.hotkeyPos >= 1)
      platform::WriteCellAttr(x + item.hotkeyPos, y + k, A(m->hotkey, m->back));
  }
  platform::SetTextAttr(oldAttr);
  detail::ShowMouse();
  HideCursor();
}

// Does nothing for an unknown menu or one that is not shown, so callers may still call it after a
// hand-over has already hidden the menu.
void HideMenu(int id) {
  detail::HideMouse();
  PullDownMenu* m = FindMenu(id);
  if (m != nullptr && m->shown) {
    const int w = m->width, n = m->count;
    std::size_t i = 0;
    for (int row = m->y; row <= m->y + n + 2; ++row)
      for (int col = m->x; col <= m->x + w + 3; ++col) platform::WriteCell(col, row, m->saved[i++]);
    m->shown = false;
  }
  detail::ShowMouse();
}

namespace {

enum class PassEnd { kNone, kEnter, kMouse, kHotkey, kEsc, kHandOver };

int RunMenuPass(PullDownMenu& m) {
  if (!m.shown) return 0;
  int current = std::clamp(m.current, 1, m.count);
  PaintItem(m, current, true);
  PassEnd end = PassEnd::kNone;
  int chosenCommand = 0;
  int lastX = -1, lastY = -1;
  while (end == PassEnd::kNone) {
    int next = current;
    bool acted = false;
    if (KeyWaiting()) {
      acted = true;
      const std::uint8_t ch = detail::UpCase(GetKey());
      if (ch == 0) {
        const std::uint8_t scan = GetKey();
        if (scan == keys::kUp) {
          --next;
        } else if (scan == keys::kDown) {
          ++next;
        } else if (IsAltLetter(scan) || scan == keys::kLeft || scan == keys::kRight) {
          ClearKeys();
          PushKey(0, scan);
          if (scan == keys::kLeft || scan == keys::kRight) PushKey(keys::kEnter, 0);
          HideMenu(m.id);
          end = PassEnd::kHandOver;
        }
      } else if (ch == keys::kEsc) {
        if (m.closeBox) end = PassEnd::kEsc;
      } else if (ch == keys::kEnter) {
        end = PassEnd::kEnter;
      } else if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) {
        for (int k = 1; k <= m.count; ++k)
          if (m.items[static_cast<std::size_t>(k - 1)].hotkey == ch) {
            next = k;
            chosenCommand = m.items[static_cast<std::size_t>(k - 1)].command;
            end = PassEnd::kHotkey;
            break;
          }
      }
    }
    if (end == PassEnd::kNone) {
      int x = lastX, y = lastY, buttons = 0;
      MouseGetState(x, y, buttons);
      if (buttons == 1 && (x != lastX || y != lastY)) {
        acted = true;
        lastX = x;
        lastY = y;
        const int col = MouseColumn(x), row = MouseRow(y);
        if (row == 1) {
          m.current = current;
          return 0;
        }
        if (col >= m.x + 1 && col <= m.x + m.width && row >= m.y + 1 && row <= m.y + m.count) {
          next = row - m.y;
          end = PassEnd::kMouse;
        } else if (m.closeBox && col == m.x + 3 && row == m.y) {
          end = PassEnd::kEsc;
        }
      }
    }
    if (next > m.count) next = 1;
    if (next < 1) next = m.count;
    if (next != current && end != PassEnd::kHandOver) {
      PaintItem(m, current, false);
      PaintItem(m, next, true);
    }
    current = next;
    if (!acted) WaitForInput();
  }
  detail::HideMouse();
  m.current = current;
  int result = 0;
  switch (end) {
    case PassEnd::kEnter:
    case PassEnd::kMouse: result = m.items[static_cast<std::size_t>(current - 1)].command; break;
    case PassEnd::kHotkey: result = chosenCommand; break;
    default: result = 0; break;
  }
  MouseWaitRelease();
  HideCursor();
  return result;
}

}  // namespace

int RunMenu(int id) {
  for (;;) {
    PullDownMenu* m = FindMenu(id);
    if (m == nullptr || !m->shown || m->count == 0) return 0;
    const int result = RunMenuPass(*m);
    if (result != -1) return result;
  }
}

void FreeMenus() { S().menus.clear(); }

// The message boxes rely on these command numbers: 1 for Okay, and 1 for Nein and 2 for Ja. A
// hotkeyPos of 2 marks the first letter, behind the leading space.
void InitMenus() {
  FreeMenus();
  DefineMenu(kOkayMenuId, kFrameBlank);
  AddMenuItem(kOkayMenuId, 1, " Okay ", 2);
  DefineMenu(kYesNoMenuId, kFrameSingle);
  AddMenuItem(kYesNoMenuId, 1, " Nein ", 2);
  AddMenuItem(kYesNoMenuId, 2, " Ja ", 2);
}

int MenuCurrentItem(int id) {
  const PullDownMenu* m = FindMenu(id);
  return m == nullptr ? 0 : m->current;
}

}  // namespace zor::ui
