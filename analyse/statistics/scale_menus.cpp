#include "analyse/statistics/scale_menus.h"

#include "analyse/common/menu_numbers.h"
#include "platform/cp437.h"
#include "ui/frames.h"

namespace zor::statistics {
namespace {

using namespace zor::literals;
using ui::MenuItemDef;

// The sub-areas of each test as the statistics offers them; the item number
// picks the letter of the test's scale string.
constexpr MenuItemDef kScaleItems1[] = {
    {1, " Aktivität "_cp, 2},          {2, " Soziabilität "_cp, 2},        {3, " Risikobereitschaft ", 2},
    {4, " Impulsivität "_cp, 2},       {5, " Ausdrucksfähigkeit "_cp, 3},  {6, " Reflexionsfähigkeit "_cp, 7},
    {7, " Verantwortlichkeit ", 2},
};
constexpr MenuItemDef kScaleItems2[] = {
    {1, " aggresive Sexualität "_cp, 2},
    {2, " Befriedigung ", 2},
    {3, " sexueller Ekel ", 12},
    {5, " Größzügigkeit/Toleranz "_cp, 2},
    {6, " religiöse Hemmnisse "_cp, 12},
    {7, " Romantik ", 8},
    {9, " sexueller Libido ", 12},
    {10, " Männlichkeit/Weiblichkeit "_cp, 2},
    {12, " Pornographie ", 3},
    {14, " sexuelle Erregung", 12},
    {15, " sexuelle Scheu ", 11},
    {16, " Treue ", 2},
    {17, " unpersönliche Sexualität "_cp, 2},
    {18, " Selbstzufriedenheit ", 8},
};
constexpr MenuItemDef kScaleItems3[] = {
    {1, " Großzügigkeit "_cp, 2}, {3, " Religionismus ", 2}, {2, " Rassismus ", 3},
    {4, " Sozialismus ", 2},      {5, " Liberalismus ", 2},  {6, " Reaktionismus ", 3},
    {7, " Pazifismus ", 2},
};
constexpr MenuItemDef kScaleItems4[] = {
    {1, " Aggressivität "_cp, 2}, {2, " Dogmatismus ", 2}, {3, " Leistungsorientierung ", 2},
    {4, " Manipulation ", 2},     {5, " Sensationslust ", 2},
};
constexpr MenuItemDef kScaleItems5[] = {
    {1, " Autonomie ", 2},     {2, " Schuldgefühl "_cp, 2}, {3, " Angst ", 3},      {4, " Selbstachtung ", 3},
    {5, " Glück "_cp, 2},      {6, " Hypochondrie ", 2},    {7, " Zwanghaftigkeit ", 2},
};


}  // namespace

std::span<const MenuItemDef> ScaleMenuItems(int testNo) {
  switch (testNo) {
    case 1: return kScaleItems1;
    case 2: return kScaleItems2;
    case 3: return kScaleItems3;
    case 4: return kScaleItems4;
    case 5: return kScaleItems5;
    default: return {};
  }
}

void DefineScaleMenus() {
  for (int test = 1; test <= 5; ++test) {
    ui::DefineMenu(common::ScaleMenuId(test), ui::kFrameSingle);
    ui::AddMenuItems(common::ScaleMenuId(test), ScaleMenuItems(test));
  }
}

}  // namespace zor::statistics
