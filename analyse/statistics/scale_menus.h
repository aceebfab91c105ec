// The scale menus of the statistics: the sub-areas of each test in the order
// the statistics offers them. An item's number c picks the c-th letter of the
// test's letter string, which indexes Score and MaxScore, and the sub-area
// name that the chart shows.
#pragma once

#include <span>
#include <string_view>

#include "analyse/common/menu_numbers.h"
#include "ui/menu.h"

namespace zor::statistics {

// The items of the scale menu of test n (1..5), in menu order; empty for any other n.
std::span<const ui::MenuItemDef> ScaleMenuItems(int testNo);

// Defines the five scale menus (common::ScaleMenuId(1..5)).
void DefineScaleMenus();

// The letters of test t (1..5) by item number; empty for any other test.
std::string_view SubAreaLetters(int testNo);
// The letter of item c of test t; 0 when there is none.
char SubAreaLetter(int testNo, int item);
// The name (CP437) of item c of test t; empty when there is none.
std::string_view SubAreaName(int testNo, int item);

}  // namespace zor::statistics
