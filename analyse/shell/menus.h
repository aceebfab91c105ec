// The menus of analyse: the menu bar with its pull-downs, the printer port
// submenu, the test choice menu and the scale menus of the statistics, and one
// pass of the main menu that turns the user's choice into a command code
// (analyse/common/menu_numbers.h).
#pragma once

#include <cstdint>

namespace zor::shell {

// Defines every menu, in their fixed order; reads SuperuserMode, so it runs
// after the command line.
void BuildMenus();

// One pass of the menu bar: the command code of the choice (0 for nothing).
std::int16_t RunMainMenu();

}  // namespace zor::shell
