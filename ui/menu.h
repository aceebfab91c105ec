// The menu bar on row 1 and pull-down menus (general boxes of selectable items,
// also used as the buttons of the message boxes). Titles and menus are declared
// once; the run operations return the command numbers attached to them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zor::ui {

// One item of a menu table (text CP437, hotkeyPos 1-based, 0 = none).
struct MenuItemDef {
  int number;
  std::string_view text;
  int hotkeyPos;
};

// Resets the library's mouse driver, removes all titles, current title := 1.
void InitMenuBar();
// Appends a title drawn at the given column of row 1 (hotkeyPos 1-based, 0 = none).
void AddMenuTitle(std::string_view title, int column, int command, int hotkeyPos);
// Draws row 1 with title `selected` highlighted (0 = keep the current one),
// makes it current and returns its command (0 if there is no such title).
int DrawMenuBar(int selected);
// Lets the user pick a title; its command, 0 for Esc.
int RunMenuBar();

// Appends an empty pull-down menu.
void DefineMenu(int id, int frameStyle);
// Appends an item to the first menu with that id (text cut to 30 characters).
void AddMenuItem(int menuId, int command, std::string_view text, int hotkeyPos);
// Appends the items of a table, in its order.
void AddMenuItems(int menuId, std::span<const MenuItemDef> items);
// Saves the screen under the box and its shadow and draws the menu at (x, y).
void ShowMenu(int id, int x, int y, bool withCloseBox);
// Lets the user choose an item of the shown menu: the item's command, or 0
// (Esc, close box, Alt-letter or Left/Right hand-over, a click on row 1).
int RunMenu(int id);
// Restores the screen under a shown menu.
void HideMenu(int id);
void FreeMenus();
// Frees all menus and defines the two button menus of the message boxes.
void InitMenus();

// The highlighted item (1-based) a menu remembers, 0 if there is no such menu.
int MenuCurrentItem(int id);

}  // namespace zor::ui
