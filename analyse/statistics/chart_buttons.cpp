#include "analyse/statistics/chart_buttons.h"

#include <algorithm>

#include "analyse/common/upper.h"
#include "analyse/statistics/chart_colours.h"
#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace zor::statistics {
namespace {

std::forward_list<ButtonRecord>& List() {
  static std::forward_list<ButtonRecord> list;
  return list;
}

int ButtonRight(int x, int width) { return x + 8 * width + 28; }

std::string FieldText(std::string_view text, int width) {
  std::string s(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
  s.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
  return s;
}

// Cells outside the view are dropped, so callers need no clipping. Column and row count from 1,
// while the array runs row by row from 0.
void PutCell(platform::TextView& view, int column, int row, char32_t ch, int fg, int bg) {
  if (column < 1 || column > platform::kViewColumns || row < 1 || row > platform::kViewRows) return;
  view[static_cast<std::size_t>((row - 1) * platform::kViewColumns + column - 1)] =
      platform::ViewCell{ch, static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
}

// The button in the text view: a white face with its caption on the first
// row of its cells and a drop shadow; pressed, the face moves one cell right
// onto its shadow.
void DrawButtonCells(int left, int top, std::string_view caption, int width, int hotPos, bool raised) {
  const CellBox box = ButtonCells(left, top, ButtonRight(left, width), top + 25);
  if (box.lastColumn < box.firstColumn || box.lastRow < box.firstRow) return;
  platform::TextView view = platform::GraphicsTextView();
  for (int row = box.firstRow; row <= box.lastRow; ++row)
    for (int col = box.firstColumn; col <= box.lastColumn; ++col) PutCell(view, col, row, U' ', kBlack, kPage);
  // With cells 10 to 20 the raised face takes 10 to 19 and leaves 20 to the shadow; the pressed
  // one takes 11 to 20. Both are 10 wide, so the caption keeps its place on the face.
  const int faceFirst = box.firstColumn + (raised ? 0 : 1);
  const int faceLast = box.lastColumn - (raised ? 1 : 0);
  const int faceWidth = faceLast - faceFirst + 1;
  const int pad = std::max(0, (faceWidth - static_cast<int>(caption.size())) / 2);
  for (int col = faceFirst; col <= faceLast; ++col) {
    const int i = col - faceFirst - pad;
    char32_t ch = U' ';
    int fg = kBlack;
    if (i >= 0 && i < static_cast<int>(caption.size())) {
      const auto code = static_cast<unsigned char>(caption[static_cast<std::size_t>(i)]);
      // A carriage return in a caption appears as character 17, the left-pointing triangle, just
      // as DrawButton replaces it in the framebuffer.
      ch = platform::kCp437Unicode[code == '\r' ? 17 : code];
      if (i + 1 == hotPos) fg = kHotKey;
    }
    PutCell(view, col, box.firstRow, ch, fg, kButtonFace);
  }
  if (raised) {
    PutCell(view, box.lastColumn, box.firstRow, U'\u2584', kShadow, kPage);  // ▄
    if (box.lastRow > box.firstRow)
      for (int col = box.firstColumn + 1; col <= box.lastColumn; ++col)
        PutCell(view, col, box.firstRow + 1, U'\u2580', kShadow, kPage);  // ▀
  }
  platform::SetGraphicsTextView(view);
}

}  // namespace

platform::MouseDriver& ChartMouse() {
  static platform::MouseDriver driver;
  return driver;
}

// The box starts out empty (last < first), which marks the first hit: that one sets both ends,
// later hits move only the last. Columns and rows are tested separately, so a flat button can have
// columns but no rows.
CellBox ButtonCells(int left, int top, int right, int bottom) {
  CellBox box;
  for (int col = 1; col <= platform::kViewColumns; ++col) {
    const int x = platform::ViewCellCentreX(col);
    if (x < left || x > right) continue;
    if (box.lastColumn < box.firstColumn) box.firstColumn = col;
    box.lastColumn = col;
  }
  for (int row = 1; row <= platform::kViewRows; ++row) {
    const int y = platform::ViewCellCentreY(row);
    if (y < top || y > bottom) continue;
    if (box.lastRow < box.firstRow) box.firstRow = row;
    box.lastRow = row;
  }
  return box;
}

void DrawTextField(int x, int y, std::string_view text, int width) {
  const int colour = platform::DrawColor();
  platform::OutTextXY(x, y, FieldText(text, width));
  const int r = x + 8 * width, b = y + 8;
  platform::SetDrawColor(kDarkGrey);
  platform::Line(x - 2, y - 1, x - 2, b);
  platform::Line(x - 2, y - 1, r, y - 1);
  platform::SetDrawColor(kWhite);
  platform::Line(x - 1, b, r, b);
  platform::Line(r, y, r, b);
  platform::SetDrawColor(colour);
}

void DrawBevelBox(int x1, int y1, int x2, int y2, int b, int m, int faceColour, bool raised) {
  using namespace platform;
  SetFillColor(kWhite);
  FillRect(x1, y1, x1 + b - 1, y2);
  FillRect(x1, y1, x2, y1 + b - 1);
  SetFillColor(kDarkGrey);
  FillRect(x1 + b, y2 - b + 1, x2, y2);
  FillRect(x2 - b + 1, y1 + b, x2, y2);
  SetDrawColor(kDarkGrey);
  // Mitres the two corners where white and dark grey meet. With b = 3 the rows at the lower left
  // get 1, 2 and 3 dark pixels going down, those at the upper right 3, 2 and 1 going up.
  for (int i = 1; i <= b; ++i) {
    Line(x1 + b - i, y2 - b + i, x1 + b - 1, y2 - b + i);
    Line(x2 - b + i, y1 + b - i, x2, y1 + b - i);
  }
  if (m > 0) {
    SetFillColor(kLightGrey);
    FillRect(x1 + b, y1 + b, x2 - b, y1 + b + m - 1);
    FillRect(x1 + b, y2 - b - m + 1, x2 - b, y2 - b);
    FillRect(x1 + b, y1 + b, x1 + b + m - 1, y2 - b);
    FillRect(x2 - b - m + 1, y1 + b, x2 - b, y2 - b);
  }
  SetFillColor(faceColour);
  FillRect(x1 + b + m, y1 + b + m, x2 - b - m, y2 - b - m);
  SetDrawColor(kLightGrey);
  Line(x1, y1, x1 + b - 1, y1 + b - 1);
  SetDrawColor(kBlack);
  Line(x2, y2, x2 - b + 1, y2 - b + 1);
  // This edge lies one pixel outside the box, so a raised button reaches to x2 + 1 and y2 + 1.
  // FreeButtons clears that extra pixel too.
  if (raised) {
    Line(x1, y2 + 1, x2, y2 + 1);
    Line(x2 + 1, y1, x2 + 1, y2 + 1);
  }
}

void DrawButton(int x, int y, int width, std::string_view caption, int hotPos, bool raised) {
  DrawBevelBox(x, y, ButtonRight(x, width), y + 25, 3, 0, kLightGrey, raised);
  platform::MouseHide(ChartMouse());
  std::string text(caption);
  std::replace(text.begin(), text.end(), '\r', '\x11');
  // Centres the caption: 6 characters in a width of 10 start at x + 14 + 4 × 4 = x + 30, which
  // leaves 30 pixels on the right as well.
  const int tx = x + 14 + 4 * (width - static_cast<int>(caption.size()));
  platform::SetDrawColor(kBlack);
  platform::OutTextXY(tx, y + 10, text);
  if (hotPos > 0) platform::OutTextXY(tx + 8 * (hotPos - 1) - 1, y + 11, "_");
  // The pressed button is drawn one pixel right and down; its cells stay.
  DrawButtonCells(raised ? x : x - 1, raised ? y : y - 1, caption, width, hotPos, raised);
}

void AddButton(int x, int y, int width, std::string_view caption, int id, int hotPos) {
  ButtonRecord b;
  b.id = static_cast<std::int16_t>(id);
  b.hotPos = static_cast<std::uint8_t>(hotPos);
  b.left = x;
  b.top = y;
  b.right = ButtonRight(x, width);
  b.bottom = y + 25;
  b.width = static_cast<std::int16_t>(width);
  b.caption.assign(caption.substr(0, 50));
  // Insertion at the head makes WaitButton test the newest button first, so where hot keys or
  // areas coincide, the one added last is chosen.
  List().push_front(std::move(b));
}

void DrawButtons() {
  for (const ButtonRecord& b : List()) DrawButton(b.left, b.top, b.width, b.caption, b.hotPos, true);
}

void FreeButtons(int colour) {
  platform::MouseHide(ChartMouse());
  platform::TextView view = platform::GraphicsTextView();
  for (const ButtonRecord& b : List()) {
    platform::SetFillColor(colour);
    platform::FillRect(b.left, b.top, b.right + 1, b.bottom + 1);
    const CellBox box = ButtonCells(b.left, b.top, b.right + 1, b.bottom + 1);
    for (int row = box.firstRow; row <= box.lastRow; ++row)
      for (int col = box.firstColumn; col <= box.lastColumn; ++col) PutCell(view, col, row, U' ', kBlack, colour);
  }
  platform::SetGraphicsTextView(view);
  List().clear();
}

const std::forward_list<ButtonRecord>& Buttons() { return List(); }

int WaitButton() {
  platform::MouseDriver& mouse = ChartMouse();
  platform::MouseShow(mouse);
  for (;;) {
    int x = -1, y = -1, buttons = 0;
    platform::MouseGetState(mouse, x, y, buttons);
    int key = -1;
    if (platform::KeyPressed()) {
      const std::uint8_t ch = platform::ReadKey();
      if (ch == 0) platform::ReadKey();  // an extended key: its scan code is dropped
      else key = ch == 27 ? 'A' : common::UpperGermanChar(ch);
    }
    if (key < 0 && buttons != 1) {
      platform::WaitForInput();
      continue;
    }
    const ButtonRecord* chosen = nullptr;
    for (const ButtonRecord& b : List()) {
      const bool byKey = key >= 0 && b.hotPos > 0 && b.hotPos <= b.caption.size() &&
                         static_cast<unsigned char>(b.caption[b.hotPos - 1u]) == key;
      const bool byMouse = buttons == 1 && x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
      if (byKey || byMouse) {
        chosen = &b;
        break;
      }
    }
    if (chosen == nullptr) {
      if (key < 0) platform::WaitForInput();  // a held button outside every button
      continue;
    }
    const ButtonRecord& b = *chosen;
    platform::MouseHide(mouse);
    DrawButton(b.left + 1, b.top + 1, b.width, b.caption, b.hotPos, false);
    platform::SetDrawColor(kBlack);
    platform::Line(b.left, b.top, b.left, b.bottom);
    platform::Line(b.left, b.top, b.right, b.top);
    platform::MouseShow(mouse);
    platform::CurrentBackend().Delay(100);
    while (platform::MouseButtonDown(mouse)) platform::CurrentBackend().Idle();
    platform::MouseHide(mouse);
    DrawButton(b.left, b.top, b.width, b.caption, b.hotPos, true);
    return b.id;
  }
}

}  // namespace zor::statistics
