// The modal message box and question box, whose buttons are pull-down menus,
// and the lone "Okay" button for screens that draw their own text.
#pragma once

#include <string_view>

namespace zor::ui {

// Up to three lines (each cut to 60 characters); returns when "Okay" is chosen.
void MessageOk(std::string_view line1, std::string_view line2, std::string_view line3);
#ifndef ZOR_UI_KATALOG
// Up to three lines; true for "Ja", false for "Nein".
bool AskYesNo(std::string_view line1, std::string_view line2, std::string_view line3);
#endif
// Shows the "Okay" button at (x, y) and waits until it is chosen.
void WaitOkay(int x, int y);

}  // namespace zor::ui
