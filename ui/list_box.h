// The list box: a caller-built list of lines in a framed, centred window with a
// scroll bar; returns the number of the chosen line.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zor::ui {

// Lines are numbered from 1 in list order; each holds at most 78 characters.
using LineList = std::vector<std::string>;

// Appends a line, cut to 78 characters.
void AddListLine(LineList& list, std::string_view text);
// Frees all lines; the list is empty afterwards.
void FreeList(LineList& list);

// A list whose lines are made only when they are shown, for lists of many
// records kept in a file: count lines, none wider than width characters;
// text(n) makes line n (from 1), cut to 78 characters.
struct LineSource {
  int count = 0;
  int width = 0;
  std::function<std::string(int line)> text;
};

// Rows top (0–20) to bottom (5–24), lines in fg on bg, the highlight and the
// scroll bar reversed. The chosen line number (a click on an empty row gives a
// number beyond the list), 0 for Esc or the close box.
int PickList(int top, int bottom, const LineSource& list, int fg, int bg, int frameStyle,
             std::string_view title);
int PickList(int top, int bottom, const LineList& list, int fg, int bg, int frameStyle,
             std::string_view title);

}  // namespace zor::ui
