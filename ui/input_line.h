// The one-line editor: a horizontally scrolling field with markers, insertion
// up to a maximum length, word and line movement, and preset values stepped
// through with the Up and Down arrows.
#pragma once

#ifndef ZOR_UI_KATALOG

#include <string>
#include <string_view>

namespace zor::ui {

// Edits `text` in a field whose left marker is at (x, y) and which shows
// `width` characters. `choices`: preset values, each followed by NUL ("" for
// none). With `showOnly` the field is drawn and true returned at once.
// With `masked` every character is drawn as "*".
// True for Enter, Tab, Shift-Tab (text := new value; Tab or Shift-Tab and End
// are left in the key queue), false for Esc (text unchanged, except that it is
// always cut to maxLength). A caller that needs what was typed even when the
// edit ends with Esc (the password check) passes `typedOnEsc`.
bool EditLine(std::string& text, int maxLength, int width, int x, int y, std::string_view choices,
              bool showOnly, bool masked = false, std::string* typedOnEsc = nullptr);

}  // namespace zor::ui

#endif
