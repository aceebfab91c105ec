#include "ui/form.h"

#ifndef ZOR_UI_KATALOG

#include <cmath>

#include "platform/screen.h"
#include "ui/help.h"
#include "ui/input_line.h"
#include "ui/internal.h"
#include "ui/key_queue.h"
#include "ui/screen.h"

namespace zor::ui {

namespace {

// Leading blanks, then the whole rest must be a number with "." as decimal point.
bool ParseNumber(const std::string& text, double& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Counts digits on both sides of the point, so "5." and ".5" pass while "." does not.
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != text.size()) return false;
  value = std::strtod(text.c_str() + start, nullptr);
  return std::isfinite(value);
}

bool Valid(const FormField& f) {
  if (f.type == kFieldText) return true;
  double v = 0;
  if (!ParseNumber(f.value, v)) return false;
  const bool inRange = f.min <= v && v <= f.max;
  if (f.type == kFieldNumber && inRange) return true;
  // Integers are judged by value, not spelling: "3.0" and "1e2" pass, "3.5" does not.
  return inRange && std::floor(v) == v;
}

// Column of the field's left marker: x 5 with a label of 4 characters gives 9.
int LabelEnd(const FormField& f) { return f.x + static_cast<int>(f.label.size()); }

}  // namespace

void AddField(FieldList& list, int id, int type, std::string_view value, int x, int y, double min, double max,
              int maxLength, int width, int helpContext, std::string_view choices, std::string_view label) {
  FormField f;
  f.id = id;
  f.type = type;
  f.value = std::string(value.substr(0, 80));
  f.x = x;
  f.y = y;
  f.min = min;
  f.max = max;
  f.maxLength = maxLength;
  f.width = width;
  f.helpContext = helpContext;
  // A preset that loses its closing NUL to this cut is not offered by EditLine.
  f.choices = std::string(choices.substr(0, 255));
  f.label = std::string(label.substr(0, 80));
  list.push_back(std::move(f));
}

void DrawFields(FieldList& list) {
  const std::uint8_t attr = platform::TextAttr();
  for (FormField& f : list) {
    platform::SetTextAttr(attr);
    WriteAt(f.x, f.y, f.label);
    // Reads no keys, but EditLine still cuts the value to maxLength, so drawing can change the
    // list.
    EditLine(f.value, f.maxLength, f.width, LabelEnd(f), f.y, f.choices, true);
  }
  platform::SetTextAttr(attr);
}

void EditForm(FieldList& list, std::string* typedOnEsc) {
  if (list.empty()) return;
  DrawFields(list);
  const int count = static_cast<int>(list.size());
  int index = 1;
  for (;;) {
    FormField& f = list[static_cast<std::size_t>(index - 1)];
    const std::string before = f.value;
    PushHelpContext(f.helpContext);
    const bool accepted =
        EditLine(f.value, f.maxLength, f.width, LabelEnd(f), f.y, f.choices, false, false, typedOnEsc);
    if (f.type == kFieldNumber) CommaToPoint(f.value);
    PopHelpContext();
    // The editor leaves Tab or Shift-Tab at the head of the queue; keys the
    // user typed ahead stay where they are.
    std::uint8_t ch = 0, scan = 0;
    if (accepted && detail::PeekQueuedKey(ch, scan) &&
        (ch == keys::kTab || (ch == 0 && scan == keys::kShiftTab))) {
      GetKey();
      if (ch == 0) GetKey();
      if (ch == keys::kTab) {
        index = index == count ? 1 : index + 1;
      } else {
        index = index == 1 ? count : index - 1;
      }
      continue;
    }
    const bool finished = !accepted;
    if (!finished && !Valid(f)) {
      f.value = before;
      continue;
    }
    index = index == count ? 1 : index + 1;
    if (finished) break;
  }
  DrawFields(list);
}

std::string GetFieldValue(const FieldList& list, int id) {
  for (const FormField& f : list)
    if (f.id == id) return f.value;
  return {};
}

void FreeFields(FieldList& list) { list.clear(); }

void CommaToPoint(std::string& text) {
  for (char& c : text)
    if (c == ',') c = '.';
}

}  // namespace zor::ui

#endif
