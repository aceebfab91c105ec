#include "analyse/shell/menus.h"

#include <array>

#include "analyse/common/settings.h"
#include "analyse/shell/questionnaire_names.h"
#include "platform/cp437.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace zor::shell {
namespace {

using namespace zor::literals;

struct TitleDef {
  std::string_view text;
  int column;
  int number;
  int hotkeyPos;
};

constexpr std::array<TitleDef, 5> kTitles = {{
    {" Programm ", 1, kMenuProgramm, 2},
    {" Test ", 11, kMenuTest, 2},
    {" Statistik ", 17, kMenuStatistik, 2},
    {" Optionen ", 28, kMenuOptionen, 2},
    {" Hilfe ", 38, kMenuHilfe, 2},
}};

constexpr MenuItemDef kProgrammItems[] = {
    {1, " Programminformation ", 2},
    {3, " Exit - Programm beenden ", 3},
    {5, " Weitere Programme... ", 2},
};
constexpr MenuItemDef kSuperuserItems[] = {
    {10, " Superuser data ", 2},
    {11, " View logfile ", 7},
};
constexpr MenuItemDef kTestItems[] = {
    {1, " Durchführen "_cp, 2},
    {2, " Auswerten ", 2},
};
constexpr MenuItemDef kStatistikItems[] = {
    {1, " Anzeigen ", 2},
};
constexpr MenuItemDef kOptionenItems[] = {
    {1, " Druckertyp ", 2},
    {2, " Druckerport ", 9},
    {20, " Einstellungen zeigen ", 2},
};
constexpr MenuItemDef kDruckerportItems[] = {
    {9, " LPT1 ", 2}, {10, " LPT2 ", 3}, {11, " COM1 ", 2}, {12, " COM2 ", 3}, {13, " Disk ", 2},
};
constexpr MenuItemDef kHilfeItems[] = {
    {1, " Die Menüpunkte "_cp, 6},
    {2, " Bedienung der Oberfläche "_cp, 2},
    {3, " Das Hilfesystem ", 6},
    {4, " Die Testdurchführung "_cp, 6},
};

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

void DefineWithItems(int id, std::span<const MenuItemDef> items) {
  ui::DefineMenu(id, 2);
  for (const MenuItemDef& item : items) ui::AddMenuItem(id, item.number, item.text, item.hotkeyPos);
}

int TitleColumn(int number) {
  for (const TitleDef& title : kTitles)
    if (title.number == number) return title.column;
  return 0;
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

void BuildMenus() {
  ui::InitMenuBar();
  for (const TitleDef& title : kTitles) ui::AddMenuTitle(title.text, title.column, title.number, title.hotkeyPos);

  DefineWithItems(kMenuProgramm, kProgrammItems);
  if (common::SuperuserMode)
    for (const MenuItemDef& item : kSuperuserItems)
      ui::AddMenuItem(kMenuProgramm, item.number, item.text, item.hotkeyPos);
  DefineWithItems(kMenuTest, kTestItems);
  DefineWithItems(kMenuStatistik, kStatistikItems);
  DefineWithItems(kMenuOptionen, kOptionenItems);
  DefineWithItems(kMenuDruckerport, kDruckerportItems);
  DefineWithItems(kMenuHilfe, kHilfeItems);
  for (int test = 1; test <= 5; ++test) DefineWithItems(ScaleMenuId(test), ScaleMenuItems(test));
  ui::DefineMenu(kMenuTestChoice, 2);
  for (int test = 1; test <= 5; ++test) ui::AddMenuItem(kMenuTestChoice, test, TestDisplayName(test), 2);
}

std::int16_t RunMainMenu() {
  ui::DrawMenuBar(0);
  const int title = ui::RunMenuBar();
  int item = 0;
  const int column = TitleColumn(title);
  if (column != 0) {
    ui::ShowMenu(title, column, 2, true);
    item = ui::RunMenu(title);
  }
  int subItem = 0;
  if (title == kMenuOptionen && item == 2) {
    ui::ShowMenu(kMenuDruckerport, 30, 5, true);
    subItem = ui::RunMenu(kMenuDruckerport);
    ui::HideMenu(kMenuDruckerport);
    ui::HideMenu(kMenuOptionen);
  }
  const int code = title + item;
  // A key the menu engine put back opens the neighbouring title on the next
  // pass, so its menu must stay as it is.
  if (ui::KeyWaiting() || code == 5002) return static_cast<std::int16_t>(code + subItem);
  for (const TitleDef& t : kTitles) ui::HideMenu(t.number);
  return static_cast<std::int16_t>(code + subItem);
}

}  // namespace zor::shell
