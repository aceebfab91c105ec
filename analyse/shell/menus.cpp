#include "analyse/shell/menus.h"

#include <array>

#include "analyse/common/menu_numbers.h"
#include "analyse/common/settings.h"
#include "analyse/shell/questionnaire_names.h"
#include "analyse/statistics/scale_menus.h"
#include "analyse/testrun/questionnaire_files.h"
#include "platform/cp437.h"
#include "ui/frames.h"
#include "ui/key_queue.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace zor::shell {
namespace {

using namespace zor::literals;
using namespace zor::common;

struct TitleDef {
  std::string_view text;
  int column;
  int number;
  int hotkeyPos;
};

// The titles sit edge to edge, each starting where the text before it ends: 1 + 10 characters
// gives 11, 6 more give 17, then 28 and 38. A title that changes its length moves the columns of
// those after it.
constexpr std::array<TitleDef, 5> kTitles = {{
    {" Programm ", 1, kMenuProgramm, 2},
    {" Test ", 11, kMenuTest, 2},
    {" Statistik ", 17, kMenuStatistik, 2},
    {" Optionen ", 28, kMenuOptionen, 2},
    {" Hilfe ", 38, kMenuHilfe, 2},
}};

// An item's number is its command code less the title's number (less the
// port item's code in the port submenu).
constexpr int Item(int command, int menu) { return command - menu; }
// The port submenu hangs below a single item, so its base is that item's full code, not a title
// number. RunMainMenu adds the result to kPrinterPort and gets the port's command code back.
constexpr int PortItem(int command) { return command - commands::kPrinterPort; }

constexpr ui::MenuItemDef kProgrammItems[] = {
    {Item(commands::kAbout, kMenuProgramm), " Programminformation ", 2},
    {Item(commands::kExit, kMenuProgramm), " Exit - Programm beenden ", 3},
    {Item(commands::kMorePrograms, kMenuProgramm), " Weitere Programme... ", 2},
};
constexpr ui::MenuItemDef kSuperuserItems[] = {
    {Item(commands::kSuperuserData, kMenuProgramm), " Superuser data ", 2},
    {Item(commands::kViewLogfile, kMenuProgramm), " View logfile ", 7},
};
constexpr ui::MenuItemDef kTestItems[] = {
    {Item(commands::kStartTest, kMenuTest), " Durchführen "_cp, 2},
    {Item(commands::kEvaluate, kMenuTest), " Auswerten ", 2},
};
constexpr ui::MenuItemDef kStatistikItems[] = {
    {Item(commands::kShowStatistics, kMenuStatistik), " Anzeigen ", 2},
};
constexpr ui::MenuItemDef kOptionenItems[] = {
    {Item(commands::kPrinterType, kMenuOptionen), " Druckertyp ", 2},
    {Item(commands::kPrinterPort, kMenuOptionen), " Druckerport ", 9},
    {Item(commands::kPrinterSettings, kMenuOptionen), " Einstellungen zeigen ", 2},
};
constexpr ui::MenuItemDef kDruckerportItems[] = {
    {PortItem(commands::kPortLpt1), " LPT1 ", 2}, {PortItem(commands::kPortLpt2), " LPT2 ", 3},
    {PortItem(commands::kPortCom1), " COM1 ", 2}, {PortItem(commands::kPortCom2), " COM2 ", 3},
    {PortItem(commands::kPortFile), " Disk ", 2},
    {PortItem(commands::kPortSystemPrinter), " Systemdrucker ", 2},
};
constexpr ui::MenuItemDef kHilfeItems[] = {
    {Item(commands::kHelpMenuItems, kMenuHilfe), " Die Menüpunkte "_cp, 6},
    {Item(commands::kHelpOperation, kMenuHilfe), " Bedienung der Oberfläche "_cp, 2},
    {Item(commands::kHelpHelpSystem, kMenuHilfe), " Das Hilfesystem ", 6},
    {Item(commands::kHelpTestInstructions, kMenuHilfe), " Die Testdurchführung "_cp, 6},
};

void DefineWithItems(int id, std::span<const ui::MenuItemDef> items) {
  ui::DefineMenu(id, ui::kFrameSingle);
  ui::AddMenuItems(id, items);
}

// 0 means that no title has this number, and RunMainMenu then opens no menu. It can't be mistaken
// for a real column, as those start at 1.
int TitleColumn(int number) {
  for (const TitleDef& title : kTitles)
    if (title.number == number) return title.column;
  return 0;
}

}  // namespace

void BuildMenus() {
  ui::InitMenuBar();
  for (const TitleDef& title : kTitles) ui::AddMenuTitle(title.text, title.column, title.number, title.hotkeyPos);

  DefineWithItems(kMenuProgramm, kProgrammItems);
  if (common::SuperuserMode) ui::AddMenuItems(kMenuProgramm, kSuperuserItems);
  DefineWithItems(kMenuTest, kTestItems);
  DefineWithItems(kMenuStatistik, kStatistikItems);
  DefineWithItems(kMenuOptionen, kOptionenItems);
  DefineWithItems(kMenuDruckerport, kDruckerportItems);
  DefineWithItems(kMenuHilfe, kHilfeItems);
  statistics::DefineScaleMenus();
  // The item numbers of this menu are the plain test numbers from 1, not differences from a
  // command code.
  ui::DefineMenu(kMenuTestChoice, ui::kFrameSingle);
  for (int test = 1; test <= testrun::kTestCount; ++test)
    ui::AddMenuItem(kMenuTestChoice, test, TestDisplayName(test), 2);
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
  if (title + item == commands::kPrinterPort) {
    ui::ShowMenu(kMenuDruckerport, 30, 5, true);
    subItem = ui::RunMenu(kMenuDruckerport);
    ui::HideMenu(kMenuDruckerport);
    ui::HideMenu(kMenuOptionen);
  }
  // Whatever way the menu was left, its box goes: a key that the menu engine
  // put back (it has hidden the menu itself then), or one typed right after
  // Esc, must not find a closed menu still on the screen.
  for (const TitleDef& t : kTitles) ui::HideMenu(t.number);
  return static_cast<std::int16_t>(title + item + subItem);
}

}  // namespace zor::shell
