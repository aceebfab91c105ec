// Forms: labelled input fields edited one after the other with the input line
// editor; Tab and Shift-Tab move between fields, Enter checks a field and moves
// on, Esc ends the form.
#pragma once

#ifndef ZOR_UI_KATALOG

#include <string>
#include <string_view>
#include <vector>

namespace zor::ui {

inline constexpr int kFieldText = 0;     // any value
inline constexpr int kFieldInteger = 1;  // a whole number within min..max
inline constexpr int kFieldNumber = 2;   // a number within min..max, "," taken as "."

struct FormField {
  int id = 0;
  int type = kFieldText;
  std::string value;  // at most 80 characters
  double min = 0, max = 0;
  int maxLength = 0;
  int width = 0;
  int x = 0, y = 0;  // position of the label
  std::string choices;  // preset values, each followed by NUL
  int helpContext = 0;
  std::string label;  // at most 80 characters
};

// In order of declaration.
using FieldList = std::vector<FormField>;

void AddField(FieldList& list, int id, int type, std::string_view value, int x, int y, double min,
              double max, int maxLength, int width, int helpContext, std::string_view choices,
              std::string_view label);
void DrawFields(FieldList& list);
// Runs the form until Esc, then draws all fields again. typedOnEsc, if
// given, gets what was typed in the field left with Esc (which keeps its
// value from before).
void EditForm(FieldList& list, std::string* typedOnEsc = nullptr);
// The value of the first field with that id, "" if there is none.
std::string GetFieldValue(const FieldList& list, int id);
void FreeFields(FieldList& list);
void CommaToPoint(std::string& text);

}  // namespace zor::ui

#endif
