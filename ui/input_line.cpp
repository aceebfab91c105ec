/*
 * Edits one line of text in a scrolling field on the text screen. EditLine works on a copy held in
 * Field, which keeps cursor and scroll position together and draws the visible part. A loop draws,
 * reads a key and changes the copy until Enter, Tab, Shift-Tab or Esc ends it; only then is the
 * caller's text replaced, and not after Esc. Tab and Shift-Tab are put back into the key queue so
 * that the caller can tell them from Enter.
 */
#include "ui/input_line.h"

#include <algorithm>

#ifndef ZOR_UI_KATALOG

#include <string>
#include <vector>

#include "platform/screen.h"
#include "ui/internal.h"
#include "ui/key_queue.h"
#include "ui/screen.h"

namespace zor::ui {

namespace {

// Codes 127, 173 to 223 and 255 are refused as well as control characters.
bool Printable(std::uint8_t c) { return (c >= 32 && c <= 126) || (c >= 128 && c <= 172) || (c >= 224 && c <= 254); }

struct Field {
  std::string text;
  // Both count from 1. pos is where the next character goes, up to Len() + 1; scroll is the first
  // character shown. Moves keep ViewCol() within 1..width.
  int pos = 1, scroll = 1;
  int width = 0, x = 0, y = 0;
  bool masked = false;

  int Len() const { return static_cast<int>(text.size()); }
  int ViewCol() const { return pos - scroll + 1; }

  void Draw() const {
    // A help window opened by F1 shows the mouse again when it closes.
    detail::HideMouse();
    const ColorScheme& c = Colors();
    const auto mark = platform::Attr(c.InputMark, c.InputBack);
    const auto body = platform::Attr(c.InputText, c.InputBack);
    detail::PutChar(x, y, scroll == 1 ? ' ' : 17, mark);
    for (int i = 1; i <= width; ++i) {
      const int p = scroll + i - 1;
      std::uint8_t ch = ' ';
      if (p <= Len()) ch = masked ? '*' : static_cast<std::uint8_t>(text[static_cast<std::size_t>(p - 1)]);
      detail::PutChar(x + i, y, ch, body);
    }
    // The last character in view is width + scroll - 1: with width 10 and scroll 3 it is 12, so
    // the marker appears from 13 characters on.
    detail::PutChar(x + width + 1, y, width + scroll - 1 < Len() ? 16 : ' ', mark);
    // Also after a help window parked it.
    platform::GotoXY(x + pos - scroll + 1, y);
    platform::SetCursorVisible(true);
  }
  void Right() {
    if (pos > Len()) return;
    const bool atEdge = ViewCol() == width;
    ++pos;
    // Keeps the cursor in the last column: with width 10, pos 10 and scroll 1 become 11 and 2.
    if (atEdge) ++scroll;
  }
  void Left() {
    if (pos <= 1) return;
    const bool atEdge = ViewCol() == 1;
    --pos;
    if (atEdge) --scroll;
  }
  bool BlankAt(int p) const { return text[static_cast<std::size_t>(p - 1)] == ' '; }
};

}  // namespace

bool EditLine(std::string& text, int maxLength, int width, int x, int y, std::string_view choices,
              bool showOnly, bool masked, std::string* typedOnEsc) {
  ColorScheme& c = Colors();
  ShowCursor();
  platform::SetCursorVisible(true);
  detail::HideMouse();
  const std::uint8_t oldAttr = platform::TextAttr();
  // The background half of the attribute, so that the preset button blends into its surroundings.
  const int entryBack = oldAttr >> 4;
  if (maxLength < 0) maxLength = 0;
  if (static_cast<int>(text.size()) > maxLength) text.resize(static_cast<std::size_t>(maxLength));
  Field f;
  f.text = text;
  f.width = width;
  f.x = x;
  f.y = y;
  f.masked = masked;

  // Entry 1 is the value on entry, then every piece of choices ended by NUL.
  std::vector<std::string> presets;
  if (!choices.empty()) {
    CheckMemory(260);
    presets.push_back(text);
    std::size_t start = 0;
    // "A", NUL, "B", NUL gives two presets besides the entry value; a last piece without NUL is
    // dropped.
    for (std::size_t i = 0; i < choices.size(); ++i)
      if (choices[i] == '\0') {
        CheckMemory(260);
        presets.emplace_back(choices.substr(start, i - start));
        start = i + 1;
      }
  }
  int current = 1;
  const int buttonX = x + width + 2;
  auto drawArrow = [&](std::uint8_t ch) { detail::PutChar(buttonX + 1, y, ch, platform::Attr(c.InputMark, c.InputBack)); };
  if (!presets.empty()) {
    const auto a = platform::Attr(c.InputBack, entryBack);
    detail::PutChar(buttonX, y, 222, a);
    detail::PutChar(buttonX + 1, y, ' ', a);
    detail::PutChar(buttonX + 2, y, 221, a);
    // The arrow shows where Up and Down can lead: 25 points down at the first entry, 24 up at the
    // last, 18 both ways in between.
    drawArrow(25);
  }

  std::uint8_t endKey = keys::kEnter;
  std::uint8_t endScan = 0;
  for (;;) {
    f.Draw();
    // endKey is still Enter here, so drawing alone counts as accepted.
    if (showOnly) break;
    std::uint8_t ch = GetKey();
    std::uint8_t scan = 0;
    if (ch == 0) scan = GetKey();
    if (ch == keys::kEnter || ch == keys::kTab || ch == keys::kEsc) {
      endKey = ch;
      break;
    }
    if (ch == 0) {
      switch (scan) {
        // This break leaves only the switch; endScan ends the loop further down.
        case keys::kShiftTab: endKey = 0; endScan = scan; break;
        case keys::kRight: f.Right(); break;
        case keys::kLeft: f.Left(); break;
        case keys::kHome: while (f.pos > 1) f.Left(); break;
        case keys::kEnd: while (f.pos <= f.Len()) f.Right(); break;
        // Passes the rest of the word, then the blanks: in "ab cd" position 1 goes to 4.
        case keys::kCtrlRight:
          while (f.pos <= f.Len() && !f.BlankAt(f.pos)) f.Right();
          while (f.pos <= f.Len() && f.BlankAt(f.pos)) f.Right();
          break;
        // Blanks first, then the word before them: in "ab cd" position 4 goes to 1.
        case keys::kCtrlLeft:
          while (f.pos > 1 && f.BlankAt(f.pos - 1)) f.Left();
          while (f.pos > 1 && !f.BlankAt(f.pos - 1)) f.Left();
          break;
        case keys::kDel:
          if (f.pos <= f.Len()) f.text.erase(static_cast<std::size_t>(f.pos - 1), 1);
          break;
        case keys::kDown:
          if (!presets.empty() && current < static_cast<int>(presets.size())) {
            ++current;
            drawArrow(current == static_cast<int>(presets.size()) ? 24 : 18);
            // Replaces whatever was typed. Going back up to entry 1 brings back the value on
            // entry, not the typed text.
            f.text = presets[static_cast<std::size_t>(current - 1)];
            f.pos = f.scroll = 1;
          }
          break;
        case keys::kUp:
          if (!presets.empty() && current > 1) {
            --current;
            drawArrow(current == 1 ? 25 : 18);
            f.text = presets[static_cast<std::size_t>(current - 1)];
            f.pos = f.scroll = 1;
          }
          break;
        default: break;
      }
      if (endScan != 0) break;
      continue;
    }
    if (ch == keys::kBackspace) {
      if (f.pos > 1) {
        const bool atEdge = f.ViewCol() == 1;
        f.text.erase(static_cast<std::size_t>(f.pos - 2), 1);
        --f.pos;
        // At the left edge with pos above 1, scroll equals pos and is at least 2, so it cannot
        // drop below 1.
        if (atEdge) --f.scroll;
      }
    } else if (Printable(ch) && f.Len() < maxLength) {
      const bool atEdge = f.ViewCol() == f.width;
      f.text.insert(static_cast<std::size_t>(f.pos - 1), 1, static_cast<char>(ch));
      ++f.pos;
      // Typing in the last column shifts the view, as Right does.
      if (atEdge) ++f.scroll;
    }
  }

  const bool accepted = endKey != keys::kEsc;
  if (accepted) text = f.text;
  if (!accepted && typedOnEsc != nullptr) *typedOnEsc = f.text;
  // A masked text is a secret: leave no copy of it behind in the working buffer.
  if (masked) std::fill(f.text.begin(), f.text.end(), '\0');
  if (endKey == keys::kTab) {
    PushKey(keys::kTab, 0);
    // The caller takes the Tab; End stays queued and puts the cursor behind the text of the field
    // edited next.
    PushKey(0, keys::kEnd);
  } else if (endScan == keys::kShiftTab) {
    PushKey(0, keys::kShiftTab);
    PushKey(0, keys::kEnd);
  }
  // Once an input line has been used, its text stays in the darker colour.
  if (c.InputText % 8 != c.InputBack % 8 && !platform::MonochromeAdapter()) c.InputText = c.InputText % 8;
  // Shows the result from its first character; after Esc this is the old value again.
  f.text = text;
  f.pos = f.scroll = 1;
  f.Draw();
  platform::SetTextAttr(oldAttr);
  if (!presets.empty()) detail::Put(buttonX, y, "   ", oldAttr);
  detail::ShowMouse();
  // Has to follow the last Draw, which switches the cursor on.
  HideCursor();
  return accepted;
}

}  // namespace zor::ui

#endif
