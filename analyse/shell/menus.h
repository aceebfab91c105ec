// The menus of analyse: the menu bar with its pull-downs, the printer port
// submenu, the test choice menu and the five scale menus of the statistics,
// and one pass of the main menu that turns the user's choice into a command
// code (title number + item number, + submenu item for the port).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zor::shell {

// Menu numbers. A title's number is also the id of its pull-down.
inline constexpr int kMenuProgramm = 1000;
inline constexpr int kMenuTest = 2000;
inline constexpr int kMenuStatistik = 4000;
inline constexpr int kMenuOptionen = 5000;
inline constexpr int kMenuDruckerport = 5100;
inline constexpr int kMenuHilfe = 6000;
inline constexpr int kMenuTestChoice = 50000;
// Scale menu of test n (1..5).
constexpr int ScaleMenuId(int testNo) { return 40000 + 10 * (testNo - 1); }

struct MenuItemDef {
  int number;
  std::string_view text;  // CP437
  int hotkeyPos;
};

// The items of the scale menu of test n (1..5), in menu order.
std::span<const MenuItemDef> ScaleMenuItems(int testNo);

// Defines every menu, in their fixed order; reads SuperuserMode, so it runs
// after the command line.
void BuildMenus();

// One pass of the menu bar: the command code of the choice (0 for nothing).
std::int16_t RunMainMenu();

}  // namespace zor::shell
