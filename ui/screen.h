// The text screen of the library: colour scheme, framed windows that save the
// screen and restore their rectangle, text output at screen positions, the
// status line on row 25 with its stack, the parked hardware cursor, the
// library's own key queue (F1 opens the help viewer), the heap check and the
// initialisation of the whole library.
//
// Coordinates are 1-based on the whole 80×25 screen. Texts are CP437 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scan_codes.h"

namespace zor::ui {

// Byte-sized colour settings read by every widget (16 text-mode colour numbers).
struct ColorScheme {
  std::uint8_t HelpBack, HelpText, HelpXref;
  std::uint8_t BoxBack, BoxText;
  std::uint8_t MenuBack, MenuFrame, MenuText, MenuSelBack, MenuSelText, MenuHotkey;
  std::uint8_t StatusText, StatusBack;
  std::uint8_t PrinterListText, PrinterListBack;
  std::uint8_t InputBack, InputText, InputMark;
  std::uint8_t DeskBack, DeskText, DeskChar;
  std::uint8_t WinBack, WinText;
  std::uint8_t BarBack, BarText, BarHotkey, BarSelBack, BarSelText;
  // Set right before OpenWindow to give that one window a shadow; OpenWindow clears it.
  bool ShadowNext;
};

// The two columns of the scheme: colour screens and the monochrome screen.
extern const ColorScheme kColorScheme;
extern const ColorScheme kMonoScheme;

// The scheme in use (chosen by InitScreen; widgets may change fields of it).
ColorScheme& Colors();

// Scan codes of the keys the widgets look at (extended keys are 0 + scan code).
namespace keys = platform::keys;

// Window ids the library uses itself.
inline constexpr int kHelpWindowId = -1;
inline constexpr int kMessageWindowId = -3;
inline constexpr int kQuestionWindowId = -4;
inline constexpr int kProgressWindowId = 998;
inline constexpr int kListBoxWindowId = 50002;
// Menu ids of the message boxes' buttons.
inline constexpr int kOkayMenuId = -2;
inline constexpr int kYesNoMenuId = -4;

// Library initialisation: colour column, key queue (key_queue.h), menus and buttons, mouse,
// window list, desktop, parked cursor, help contexts, status stack.
void InitScreen();

// Saves the whole screen and draws a framed window in WinText on WinBack
// (frame style 1 blanks, 2 single line, 3 double line; clamped to 1–3).
void OpenWindow(int id, int x1, int y1, int x2, int y2, int frameStyle);
// Restores the rectangle saved by the oldest open window with this id.
void CloseWindow(int id);
// Current colours := WinText on WinBack.
void SetWindowColors();

// Writes at (x, y) in the current colours (cursor output, wrapping after column 80).
void WriteAt(int x, int y, std::string_view text);
#ifndef ZOR_UI_KATALOG
// Writes on row y from column (80 − length) div 2.
void WriteCentered(int y, std::string_view text);
#endif

// Current colours: foreground 0–15 and background (the high four bits).
void GetTextColors(int& foreground, int& background);
// Sets the current colours (background 0–7, or with the blink bit 8–15).
void SetTextColors(int foreground, int background);

// The hardware cursor: ShowCursor brings it back at the position remembered by
// the last HideCursor; HideCursor remembers the position and parks the cursor
// at column 81 of row 25.
void ShowCursor();
void HideCursor();

// Row 25 in status colours; the stack keeps the texts of nested dialogues.
void WriteStatusLine(std::string_view text);
void PushStatusLine(std::string_view text);
void PopStatusLine();

// Clears the screen and fills rows 2–24 with the desktop pattern.
void DrawDesktop();

// Stops the program ("Speicherüberlauf - Programm angehalten", exit code 1)
// if no free heap block of at least n bytes exists.
void CheckMemory(std::size_t n);

}  // namespace zor::ui
