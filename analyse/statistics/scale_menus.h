// The scale menus of the statistics: the sub-areas of each test in the order
// the statistics offers them; an item's number picks the letter of the
// test's scale string.
#pragma once

#include <span>

#include "analyse/common/menu_numbers.h"
#include "ui/menu.h"

namespace zor::statistics {

// The items of the scale menu of test n (1..5), in menu order; empty for any other n.
std::span<const ui::MenuItemDef> ScaleMenuItems(int testNo);

// Defines the five scale menus (common::ScaleMenuId(1..5)).
void DefineScaleMenus();

}  // namespace zor::statistics
