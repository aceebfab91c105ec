#include "ui/screen.h"

#include <algorithm>
#include <chrono>
#include <list>
#include <memory>
#include <vector>

#include "platform/cp437.h"
#include "platform/memory.h"
#include "platform/screen.h"
#include "ui/frames.h"
#include "ui/help.h"
#include "ui/internal.h"
#include "ui/menu.h"

namespace zor::ui {

using namespace zor::literals;
using platform::Cell;

// Filled by position, so the values must keep the order of the members of ColorScheme.
const ColorScheme kColorScheme = {
    3, 0, 4,           // help
    1, 15,             // boxes
    7, 0, 0, 2, 0, 4,  // pull-down menus
    0, 7,              // status line
    15, 1,             // printer list
    1, 15, 2,          // input line
    7, 1, 176,         // desktop
    3, 0,              // windows
    7, 0, 4, 2, 0,     // menu bar
    false,
};

const ColorScheme kMonoScheme = {
    0, 7, 15,
    0, 15,
    0, 7, 7, 7, 0, 15,
    0, 7,
    7, 0,
    7, 0, 15,
    7, 0, 176,
    0, 7,
    7, 0, 15, 0, 15,
    false,
};

namespace {

// The rectangle is kept 0-based, as the saved cells are indexed.
struct SavedArea {
  int left = 0, top = 0, right = 0, bottom = 0;
  int id = 0;
  platform::CellBuffer cells;
};

struct State {
  ColorScheme scheme = kColorScheme;
  // CloseWindow searches from the oldest on, so the ids of open windows should differ.
  std::list<std::unique_ptr<SavedArea>> windows;  // oldest first
  std::vector<std::string> statusStack;           // top at the back
  int cursorX = 0, cursorY = 0;  // remembered by HideCursor, 0 = none
};

State& S() {
  static State state;
  return state;
}


std::size_t LargestFreeBlockNow() {
  // The figure comes from the kernel's files and costs more than drawing a
  // window; it is asked again after a quarter of a second.
  using Clock = std::chrono::steady_clock;
  static Clock::time_point askedAt{};
  static std::size_t figure = 0;
  const Clock::time_point now = Clock::now();
  if (figure == 0 || now - askedAt > std::chrono::milliseconds(250)) {
    figure = platform::LargestFreeBlock();
    askedAt = now;
  }
  return figure;
}

}  // namespace

ColorScheme& Colors() { return S().scheme; }

namespace detail {

void PutChar(int x, int y, std::uint8_t ch, std::uint8_t attr) { platform::WriteCell(x, y, Cell{ch, attr}); }

namespace {
// Writes the cells from (x, y) on, wrapping after column 80 and never
// scrolling; x and y end behind the text.
void PutCells(int& x, int& y, std::string_view text, std::uint8_t attr) {
  for (const char c : text) {
    if (y > platform::kRows) break;
    platform::WriteCell(x, y, Cell{static_cast<std::uint8_t>(c), attr});
    if (++x > platform::kColumns) {
      x = 1;
      ++y;
    }
  }
}
}  // namespace

// Takes its attribute from the caller and does not set the cursor; Out uses the current attribute
// and sets the cursor behind the text.
void Put(int x, int y, std::string_view text, std::uint8_t attr) { PutCells(x, y, text, attr); }

void Out(int x, int y, std::string_view text) {
  PutCells(x, y, text, platform::TextAttr());
  // Behind the last cell of the screen the cursor stays in column 81.
  if (y > platform::kRows) {
    x = platform::kColumns + 1;
    y = platform::kRows;
  }
  platform::SetTextWindow(1, 1, platform::kColumns + 1, platform::kRows);
  platform::GotoXY(x, y);
}

StatusRow::StatusRow() {
  for (int col = 1; col <= platform::kColumns; ++col) {
    const Cell c = platform::ReadCell(col, platform::kRows);
    cells[col - 1][0] = c.ch;
    cells[col - 1][1] = c.attr;
  }
}

void StatusRow::Restore() const {
  HideMouse();
  for (int col = 1; col <= platform::kColumns; ++col)
    platform::WriteCell(col, platform::kRows, Cell{cells[col - 1][0], cells[col - 1][1]});
  ShowMouse();
}

void KeepingCursor(void (*dialogue)()) {
  State& s = S();
  // The hardware cursor comes back where it was (an input line keeps it).
  const int x = platform::WhereX(), y = platform::WhereY();
  const bool visible = platform::CursorVisible();
  const int rememberedX = s.cursorX, rememberedY = s.cursorY;
  dialogue();
  platform::SetTextWindow(1, 1, platform::kColumns + 1, platform::kRows);
  platform::GotoXY(x, y);
  platform::SetCursorVisible(visible);
  s.cursorX = rememberedX;
  s.cursorY = rememberedY;
}

void ShowHelpKeepingCursor() { KeepingCursor(&ShowHelp); }

}  // namespace detail

void InitScreen() {
  State& s = S();
  // Set before the menus and the desktop, because InitMenus copies the menu colours from the
  // scheme and DrawDesktop paints with it.
  s.scheme = platform::MonochromeAdapter() ? kMonoScheme : kColorScheme;
#ifdef ZOR_UI_KATALOG
  // The cursor shape as the BIOS holds it, set again.
  platform::SetCursorShape(platform::CursorShapeStart(), platform::CursorShapeEnd());
#endif
  detail::ResetKeyQueue();
  detail::ResetMenus();
  detail::ResetHelp();
  s.scheme.ShadowNext = false;
  InitMenuBar();
  InitMenus();
  // Dropped without putting anything back, since the whole screen is painted anew next.
  s.windows.clear();
  DrawDesktop();
  HideCursor();
  detail::ResetProgress();
  s.statusStack.clear();
}

void OpenWindow(int id, int x1, int y1, int x2, int y2, int frameStyle) {
  State& s = S();
  detail::HideMouse();
  const std::uint8_t oldAttr = platform::TextAttr();
  frameStyle = std::clamp(frameStyle, kFrameBlank, kFrameDouble);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const bool shadow = s.scheme.ShadowNext;
  int right = x2, bottom = y2;
  if (shadow) {
    // The rectangle to restore includes the shadow, two columns to the right and one row below: a
    // window that ends at column 70 and row 17 is restored up to column 72 and row 18. At the
    // screen edge it is cut off.
    right = std::min(x2 + 2, platform::kColumns);
    bottom = std::min(y2 + 1, platform::kRows);
  }
  CheckMemory(4012);
  auto area = std::make_unique<SavedArea>();
  area->left = x1 - 1;
  area->top = y1 - 1;
  area->right = right - 1;
  area->bottom = bottom - 1;
  area->id = id;
  // Taken before any drawing. The cells are those of the whole screen, indexed by row * kColumns +
  // col; the rectangle says which of them CloseWindow writes back.
  area->cells = platform::Cells();
  s.windows.push_back(std::move(area));

  SetWindowColors();
  const FrameGlyphs& f = FrameGlyphsOf(frameStyle);
  const int inner = std::max(x2 - x1 - 1, 0);
  std::string line;
  line.push_back(static_cast<char>(f.topLeft));
  line.append(static_cast<std::size_t>(inner), static_cast<char>(f.horizontal));
  line.push_back(static_cast<char>(f.topRight));
  detail::Out(x1, y1, line);
  for (int row = y1 + 1; row < y2; ++row) {
    line.assign(1, static_cast<char>(f.vertical));
    line.append(static_cast<std::size_t>(inner), ' ');
    line.push_back(static_cast<char>(f.vertical));
    detail::Out(x1, row, line);
  }
  if (y2 > y1) {
    line.assign(1, static_cast<char>(f.bottomLeft));
    line.append(static_cast<std::size_t>(inner), static_cast<char>(f.horizontal));
    line.push_back(static_cast<char>(f.bottomRight));
    detail::Out(x1, y2, line);
  }
  if (shadow) {
    // The shadow starts two columns in and one row down and changes only attributes, so the
    // characters beneath remain. The part at the right is left out unless both of its columns fit
    // on the screen.
    if (y2 < platform::kRows)
      for (int col = x1 + 2; col <= std::min(x2 + 2, platform::kColumns); ++col)
        platform::WriteCellAttr(col, y2 + 1, 8);
    if (x2 + 2 <= platform::kColumns)
      for (int row = y1 + 1; row <= y2; ++row) {
        platform::WriteCellAttr(x2 + 1, row, 8);
        platform::WriteCellAttr(x2 + 2, row, 8);
      }
  }
  s.scheme.ShadowNext = false;
  platform::SetTextAttr(oldAttr);
  detail::ShowMouse();
  HideCursor();
}

void CloseWindow(int id) {
  State& s = S();
  detail::HideMouse();
  auto it = std::find_if(s.windows.begin(), s.windows.end(), [id](const auto& w) { return w->id == id; });
  if (it != s.windows.end()) {
    const SavedArea& w = **it;
    for (int col = w.left; col <= w.right; ++col)
      for (int row = w.top; row <= w.bottom; ++row)
        platform::WriteCell(col + 1, row + 1, w.cells[static_cast<std::size_t>(row * platform::kColumns + col)]);
    s.windows.erase(it);
  }
  detail::ShowMouse();
}

void SetWindowColors() { SetTextColors(S().scheme.WinText, S().scheme.WinBack); }

// Out leaves the cursor behind the text and HideCursor remembers it there, so a ShowCursor that
// follows puts it right after the text.
void WriteAt(int x, int y, std::string_view text) {
  detail::HideMouse();
  detail::Out(x, y, text);
  detail::ShowMouse();
  HideCursor();
}

#ifndef ZOR_UI_KATALOG
void WriteCentered(int y, std::string_view text) {
  // Needs a text of at most 78 characters, as a longer one would give a column below 1.
  WriteAt((80 - static_cast<int>(text.size())) / 2, y, text);
}
#endif

void GetTextColors(int& foreground, int& background) {
  const std::uint8_t attr = platform::TextAttr();
  // Attribute 0x1F gives foreground 15 and background 1.
  foreground = attr & 0x0F;
  background = attr >> 4;
}

void SetTextColors(int foreground, int background) { platform::SetTextAttr(platform::Attr(foreground, background)); }

void HideCursor() {
  State& s = S();
  // Read before the cursor is parked behind the last column. A second call in a row remembers that
  // parking place, and ShowCursor then falls back to the last cell of the screen.
  s.cursorX = platform::WhereX();
  s.cursorY = platform::WhereY();
  platform::SetTextWindow(1, 1, platform::kColumns + 1, platform::kRows);
  platform::GotoXY(platform::kColumns + 1, platform::kRows);
  platform::SetCursorVisible(false);
}

void ShowCursor() {
  State& s = S();
  if (s.cursorX == 0) return;
  int x = s.cursorX, y = s.cursorY;
  if (x > platform::kColumns || y > platform::kRows) {
    x = platform::kColumns;
    y = platform::kRows;
  }
  s.cursorX = s.cursorY = 0;
  platform::SetTextWindow(1, 1, platform::kColumns, platform::kRows);
  platform::GotoXY(x, y);
  platform::SetCursorVisible(true);
}

void WriteStatusLine(std::string_view text) {
  // Centred: as many blanks in front as passes of one blank on each side
  // take to reach 80, the right side filled up to 80.
  std::string line(text.substr(0, 80));
  line.insert(0, (80 - line.size() + 1) / 2, ' ');
  line.resize(80, ' ');
  const ColorScheme& c = S().scheme;
  detail::HideMouse();
  detail::Put(1, platform::kRows, line, static_cast<std::uint8_t>(c.StatusText + 16 * (c.StatusBack % 8)));
  detail::ShowMouse();
}

void PushStatusLine(std::string_view text) {
  S().statusStack.emplace_back(text.substr(0, 80));
  WriteStatusLine(S().statusStack.back());
}

void PopStatusLine() {
  State& s = S();
  // With nothing left on the stack, the line is drawn blank.
  if (!s.statusStack.empty()) s.statusStack.pop_back();
  WriteStatusLine(s.statusStack.empty() ? std::string() : s.statusStack.back());
}

void DrawDesktop() {
  const ColorScheme& c = S().scheme;
  detail::HideMouse();
  const std::uint8_t oldAttr = platform::TextAttr();
  SetTextColors(c.DeskText, c.DeskBack);
  for (int row = 1; row <= platform::kRows; ++row)
    for (int col = 1; col <= platform::kColumns; ++col) platform::WriteCell(col, row, Cell{' ', platform::TextAttr()});
  const std::string pattern(80, static_cast<char>(c.DeskChar));
  // The first and the last row keep their blanks, as they hold the menu bar and the status line.
  for (int row = 2; row <= 24; ++row) detail::Out(1, row, pattern);
  platform::SetTextAttr(oldAttr);
  detail::ShowMouse();
}

void CheckMemory(std::size_t n) {
  // This figure may be up to a quarter of a second old. A low one is checked again below, since
  // memory may have been freed in the meantime.
  if (LargestFreeBlockNow() >= n) return;
  // Only a fresh figure stops the program.
  if (platform::LargestFreeBlock() >= n) return;
  platform::HeapOverflowStop();
}

}  // namespace zor::ui
