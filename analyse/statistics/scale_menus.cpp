/*
 * Holds the fixed tables that turn a chosen menu item into a scale letter and a sub-area name. The
 * menus show items in their own order, but each carries a number, and that number alone leads into
 * the letter string and the name table of the test. Both lookups go through one range check, so an
 * unknown test or number gives an empty result instead of a read outside the tables.
 * DefineScaleMenus has to run before a scale menu can be shown.
 */
#include "analyse/statistics/scale_menus.h"

#include <array>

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
// Rows and numbers drift apart here because of the gaps: the fourth row carries number 5, which
// picks the fifth letter, 'G', and the fifth name. Closing the gaps by renumbering would shift the
// later items to wrong scales.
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
// Religionismus stands second with number 3 and Rassismus third with number 2, in agreement with
// kNames3. Rows may be moved freely as long as each keeps its number.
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

// Sub-area names by item number, from 1. The sexuality test names four sub-areas
// (commands 4, 8, 11, 13) that its menu does not offer.
constexpr std::string_view kNames1[] = {
    "Aktivität"_cp, "Soziabilität"_cp, "Risikobereitschaft", "Impulsivität"_cp,
    "Ausdrucksfähigkeit"_cp, "Reflexionsfähigkeit"_cp, "Verantwortlichkeit",
};
// Entry n belongs to letter n of the same test, so the names without a menu item must stay as
// well, or the names after them would move up.
constexpr std::string_view kNames2[] = {
    "aggresive Sexualität"_cp, "Befriedigung", "sexueller Ekel", "sexuelle Befriedigung",
    "Größzügigkeit/Toleranz"_cp, "religiöse Hemmnisse"_cp, "Romantik", "körperliche Sexualität"_cp,
    "sexueller Libido", "Männlichkeit/Weiblichkeit"_cp, "neurotische Sexualität"_cp, "Pornographie",
    "Prüderie"_cp, "sexuelle Erregung", "sexuelle Scheu", "Treue", "unpersönliche Sexualität"_cp,
    "Selbstzufriedenheit",
};
constexpr std::string_view kNames3[] = {
    "Großzügigkeit"_cp, "Rassismus", "Religionismus", "Sozialismus", "Liberalismus", "Reaktionismus", "Pazifismus",
};
constexpr std::string_view kNames4[] = {
    "Aggressivität"_cp, "Dogmatismus", "Leistungsorientierung", "Manipulation", "Sensationslust",
};
constexpr std::string_view kNames5[] = {
    "Autonomie", "Schuldgefühl"_cp, "Angst", "Selbstachtung", "Glück"_cp, "Hypochondrie", "Zwanghaftigkeit",
};

// Both members are views of constant data with static lifetime, so the results handed out stay
// valid for the whole program.
struct TestSubAreas {
  std::string_view letters;
  std::span<const std::string_view> names;
};

// The empty element 0 lets the test number serve directly as the index.
constexpr std::array<TestSubAreas, 6> kSubAreas = {{
    {},
    {"ASRIUXV", kNames1},
    {"ABEFGHIKLMNOPRSTUZ", kNames2},
    {"GARSLEP", kNames3},
    {"ADLMS", kNames4},
    {"ASNEGHZ", kNames5},
}};

// Known checks a number against the letters only, yet SubAreaName uses it on the names; equal
// sizes keep that access in range. A swapped pair of entries would still pass these checks.
static_assert(kSubAreas[1].letters.size() == std::size(kNames1));
static_assert(kSubAreas[2].letters.size() == std::size(kNames2));
static_assert(kSubAreas[3].letters.size() == std::size(kNames3));
static_assert(kSubAreas[4].letters.size() == std::size(kNames4));
static_assert(kSubAreas[5].letters.size() == std::size(kNames5));

// The test number is checked before it is used as an index. Test 4 has five letters, so command 5
// is known while 0 and 6 are not.
bool Known(int testNo, int command) {
  return testNo >= 1 && testNo <= 5 && command >= 1 &&
         static_cast<std::size_t>(command) <= kSubAreas[static_cast<std::size_t>(testNo)].letters.size();
}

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

std::string_view SubAreaLetters(int testNo) {
  return testNo >= 1 && testNo <= 5 ? kSubAreas[static_cast<std::size_t>(testNo)].letters : std::string_view{};
}

// Numbers count from 1 and the string from 0: test 2 with command 5 reads letters[4], which is
// 'G'.
char SubAreaLetter(int testNo, int command) {
  if (!Known(testNo, command)) return 0;
  return kSubAreas[static_cast<std::size_t>(testNo)].letters[static_cast<std::size_t>(command - 1)];
}

std::string_view SubAreaName(int testNo, int command) {
  if (!Known(testNo, command)) return {};
  return kSubAreas[static_cast<std::size_t>(testNo)].names[static_cast<std::size_t>(command - 1)];
}

}  // namespace zor::statistics
