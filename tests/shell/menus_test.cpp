#include "analyse/shell/menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "analyse/common/menu_numbers.h"
#include "analyse/common/settings.h"
#include "analyse/shell/shell.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "tests/support/session.h"
#include "ui/key_queue.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace zor::shell {
namespace {

using platform::headless::HeadlessBackend;

constexpr std::uint8_t kAltP = 25, kAltT = 20, kAltS = 31, kAltO = 24, kAltH = 35;
constexpr std::uint8_t kUp = 72, kRight = 77;

// Rows 2–25 (the bar keeps the chosen title highlighted).
bool BelowBarEqual(const platform::CellBuffer& a, const platform::CellBuffer& b) {
  return std::equal(a.begin() + platform::kColumns, a.end(), b.begin() + platform::kColumns);
}

struct MenuFixture {
  platform::CellBuffer before{};
  std::int16_t code = -1;
  int codes = 0;
};

// Brings the library up with the menus of the program (superuser as given),
// then runs one or more passes of the main menu.
int MenuProgram(MenuFixture& f, bool superuser, int passes = 1) {
  ui::InitScreen();
  common::SuperuserMode = superuser;
  BuildMenus();
  common::SuperuserMode = false;
  ui::DrawMenuBar(0);
  f.before = platform::Cells();
  for (int i = 0; i < passes; ++i) {
    f.code = RunMainMenu();
    ++f.codes;
  }
  return f.code;
}

TEST(MainMenu, ChoicesGiveTitlePlusItem) {
  struct Case {
    std::vector<std::uint8_t> altAndKeys;  // Alt scan code, then plain keys
    int expected;
  } cases[] = {
      {{kAltP, 'p'}, 1001}, {{kAltP, 'x'}, 1003}, {{kAltP, 'w'}, 1005}, {{kAltT, 'd'}, 2001},
      {{kAltT, 'a'}, 2002}, {{kAltS, 'a'}, 4001}, {{kAltO, 'd'}, 5001}, {{kAltO, 'e'}, 5020},
      {{kAltH, 'm'}, 6001}, {{kAltH, 'b'}, 6002}, {{kAltH, 'h'}, 6003}, {{kAltH, 't'}, 6004},
      {{kAltO, 'p', 'l'}, 5011}, {{kAltO, 'p', 'p'}, 5012}, {{kAltO, 'p', 'c'}, 5013},
      {{kAltO, 'p', 'o'}, 5014}, {{kAltO, 'p', 'd'}, 5015},
  };
  for (const Case& c : cases) {
    HeadlessBackend session;
    session.Extended(c.altAndKeys[0]);
    for (std::size_t k = 1; k < c.altAndKeys.size(); ++k) session.Key(c.altAndKeys[k]);
    MenuFixture f;
    EXPECT_EQ(testing::RunSession(session, [&] { return MenuProgram(f, false); }), c.expected);
    // nothing is left open once a command is chosen
    EXPECT_TRUE(BelowBarEqual(platform::Cells(), f.before)) << c.expected;
  }
}

TEST(MainMenu, EscGivesZeroOnTheBarAndTheTitleInAPullDown) {
  // Esc in a pull-down leaves item 0: the code is the title's own number, which the loop ignores
  for (const bool inPullDown : {false, true}) {
    HeadlessBackend session;
    if (inPullDown) session.Extended(kAltT).ExpectAt(12, 3, " Durchführen ");
    session.Esc();
    MenuFixture f;
    EXPECT_EQ(testing::RunSession(session, [&] { return MenuProgram(f, false); }), inPullDown ? 2000 : 0);
    EXPECT_TRUE(BelowBarEqual(platform::Cells(), f.before));
  }
}

TEST(MainMenu, EscInAPullDownThenAnotherTitleAtOnceLeavesNoCellOfTheClosedMenu) {
  // Each title, Esc, and at once the next title's Alt key and an item of it.
  struct Title {
    std::uint8_t alt;
    const char* item;  // shown in its pull-down
    char key;
    int command;
  } titles[] = {{kAltP, " Programminformation ", 'p', 1001}, {kAltT, " Durchführen ", 'd', 2001},
                {kAltS, " Anzeigen ", 'a', 4001},           {kAltO, " Druckertyp ", 'd', 5001},
                {kAltH, " Die Menüpunkte ", 'm', 6001}};
  for (std::size_t i = 0; i < std::size(titles); ++i) {
    const Title& first = titles[i];
    const Title& next = titles[(i + 1) % std::size(titles)];
    platform::CellBuffer alone{}, afterEsc{};
    {
      HeadlessBackend session;
      session.Extended(next.alt).ExpectText(next.item).Do([&] { alone = platform::Cells(); }).Key(next.key);
      MenuFixture f;
      ASSERT_EQ(testing::RunSession(session, [&] { return MenuProgram(f, false); }), next.command);
    }
    HeadlessBackend session;
    // The Alt key waits behind the Esc, read by the first look after it.
    session.Extended(first.alt).ExpectText(first.item).Esc().Extended(next.alt);
    session.ExpectText(next.item).Do([&] { afterEsc = platform::Cells(); }).Key(next.key);
    MenuFixture f;
    EXPECT_EQ(testing::RunSession(session, [&] { return MenuProgram(f, false, 2); }), next.command) << first.item;
    EXPECT_EQ(f.codes, 2);
    EXPECT_TRUE(afterEsc == alone) << "a piece of" << first.item << "is left beside" << next.item;
    EXPECT_TRUE(BelowBarEqual(platform::Cells(), f.before)) << first.item;
  }
}

TEST(MainMenu, EscInThePortSubmenuGives5002WithBothMenusHidden) {
  HeadlessBackend session;
  session.Extended(kAltO)
      .ExpectAt(29, 4, " Druckerport ")
      .Type("p")
      .ExpectAt(31, 6, " LPT1 ")
      .ExpectAt(31, 10, " Disk ")
      .Esc();
  MenuFixture f;
  EXPECT_EQ(testing::RunSession(session, [&] { return MenuProgram(f, false); }), 5002);
  EXPECT_FALSE(ui::KeyWaiting());
  EXPECT_TRUE(BelowBarEqual(platform::Cells(), f.before));
}

TEST(MainMenu, ProgrammMenuHasThreeItemsOrFiveForTheSuperuser) {
  for (const bool superuser : {false, true}) {
    // Up from the first item wraps to the last one
    HeadlessBackend session;
    session.Extended(kAltP).ExpectAt(2, 3, " Programminformation ").Extended(kUp).Enter();
    MenuFixture f;
    const int code = testing::RunSession(session, [&] { return MenuProgram(f, superuser); });
    EXPECT_EQ(code, superuser ? 1011 : 1005);
  }
}

TEST(MainMenu, SuperuserItemsAreShownBelowTheOthers) {
  HeadlessBackend session;
  session.Extended(kAltP)
      .ExpectAt(2, 3, " Programminformation    ")
      .ExpectAt(2, 4, " Exit - Programm beenden ")
      .ExpectAt(2, 5, " Weitere Programme...   ")
      .ExpectAt(2, 6, " Superuser data         ")
      .ExpectAt(2, 7, " View logfile           ")
      .ExpectAt(1, 8, "└")
      .Type("s");
  MenuFixture f;
  EXPECT_EQ(testing::RunSession(session, [&] { return MenuProgram(f, true); }), 1010);
}

TEST(MainMenu, KeyHandOverLeavesTheNextMenuToOpen) {
  // A key that leaves a pull-down for another title ends the pass with the
  // title's own code (no action); the next pass opens the other menu at once.
  constexpr std::uint8_t kLeft = 75;
  const struct {
    std::uint8_t leave;  // extended key pressed in the Programm menu
    const char* opened;  // an item of the menu that opens next, UTF-8
    int column;          // its title's column
    char choose;
    int expected;
  } cases[] = {
      {kRight, " Durchführen ", 11, 'a', 2002},
      {kLeft, " Die Menüpunkte ", 38, 't', 6004},  // from the first title round to the last
      {kAltO, " Druckertyp ", 28, 'e', 5020},
  };
  for (const auto& c : cases) {
    HeadlessBackend session;
    session.Extended(kAltP)
        .ExpectAt(2, 4, " Exit")
        .Extended(c.leave)
        .ExpectAt(c.column + 1, 3, c.opened)
        .ExpectNoText(" Exit - Programm beenden ")
        .Type(std::string(1, c.choose));
    std::vector<int> codes;
    MenuFixture f;
    testing::RunSession(session, [&] {
      MenuProgram(f, false, 1);
      codes.push_back(f.code);
      codes.push_back(RunMainMenu());
      return 0;
    });
    EXPECT_EQ(codes, (std::vector<int>{1000, c.expected})) << c.opened;
    EXPECT_TRUE(BelowBarEqual(platform::Cells(), f.before)) << c.opened;
  }
}

TEST(MainMenu, MouseOnTheBarWhileAPullDownIsOpenMovesToThatTitle) {
  // Programm by click; a click on "Test" in the bar ends that pass (code 1000,
  // no action) with the menus hidden; the next pass opens Test under the
  // still-pressed button; a click on " Auswerten " chooses it.
  HeadlessBackend session;
  session.Click(3, 1)
      .ExpectAt(2, 3, " Programminformation ")
      .Press(13, 1)
      .Press(13, 1)  // still held when the next pass reads the mouse
      .Release()
      .ExpectAt(12, 3, " Durchführen ")
      .Click(14, 4);
  MenuFixture f;
  std::vector<int> codes;
  testing::RunSession(session, [&] {
    ui::InitScreen();
    BuildMenus();
    ui::DrawMenuBar(0);
    f.before = platform::Cells();
    codes.push_back(RunMainMenu());
    codes.push_back(RunMainMenu());
    return 0;
  });
  EXPECT_EQ(codes, (std::vector<int>{1000, 2002}));
  EXPECT_TRUE(BelowBarEqual(platform::Cells(), f.before));
}

TEST(MainMenu, EveryPullDownInItsPlace) {
  struct Case {
    std::uint8_t alt;
    int column;
    int title;
    std::vector<std::string> items;  // UTF-8, padded as shown
  } cases[] = {
      {kAltP, 1, 1000, {" Programminformation    ", " Exit - Programm beenden ", " Weitere Programme...   "}},
      {kAltT, 11, 2000, {" Durchführen ", " Auswerten   "}},
      {kAltS, 17, 4000, {" Anzeigen "}},
      {kAltO, 28, 5000, {" Druckertyp           ", " Druckerport          ", " Einstellungen zeigen "}},
      {kAltH, 38, 6000,
       {" Die Menüpunkte           ", " Bedienung der Oberfläche ", " Das Hilfesystem          ",
        " Die Testdurchführung     "}},
  };
  for (const Case& c : cases) {
    HeadlessBackend session;
    session.Extended(c.alt);
    for (std::size_t k = 0; k < c.items.size(); ++k)
      session.ExpectAt(c.column + 1, 3 + static_cast<int>(k), c.items[k]);
    session.ExpectAt(c.column, 2, "┌─[■]").ExpectAt(c.column, 3 + static_cast<int>(c.items.size()), "└").Esc();
    MenuFixture f;
    EXPECT_EQ(testing::RunSession(session, [&] { return MenuProgram(f, false); }), c.title);
  }
}

TEST(MainMenu, BarTitlesAndHotkeys) {
  HeadlessBackend session;
  session.ExpectRow(1, " Programm  Test  Statistik  Optionen  Hilfe ").Esc();
  MenuFixture f;
  testing::RunSession(session, [&] { return MenuProgram(f, false); });
  const struct {
    int column;
    std::string_view text;
  } titles[] = {{1, " Programm "}, {11, " Test "}, {17, " Statistik "}, {28, " Optionen "}, {38, " Hilfe "}};
  for (const auto& t : titles)
    for (std::size_t k = 0; k < t.text.size(); ++k)
      EXPECT_EQ(platform::ReadCell(t.column + static_cast<int>(k), 1).ch, static_cast<std::uint8_t>(t.text[k]));
  // the hotkey letter (position 2) stands out from the rest of an unselected title
  EXPECT_NE(platform::ReadCell(12, 1).attr, platform::ReadCell(13, 1).attr);
}

TEST(MainMenu, EveryItemShowsItsHotkeyWhereTheMenuTableHasIt) {
  // menu, where it is shown, its items (UTF-8) with hotkey positions and numbers
  const struct {
    int id, x, y;
    std::vector<std::tuple<std::string, int, int>> items;
  } menus[] = {
      {1000, 1, 2, {{" Programminformation ", 2, 1}, {" Exit - Programm beenden ", 3, 3}, {" Weitere Programme... ", 2, 5}}},
      {2000, 11, 2, {{" Durchführen ", 2, 1}, {" Auswerten ", 2, 2}}},
      {4000, 17, 2, {{" Anzeigen ", 2, 1}}},
      {5000, 28, 2, {{" Druckertyp ", 2, 1}, {" Druckerport ", 9, 2}, {" Einstellungen zeigen ", 2, 20}}},
      {5100, 30, 5, {{" LPT1 ", 2, 9}, {" LPT2 ", 3, 10}, {" COM1 ", 2, 11}, {" COM2 ", 3, 12}, {" Disk ", 2, 13}}},
      {6000, 38, 2,
       {{" Die Menüpunkte ", 6, 1}, {" Bedienung der Oberfläche ", 2, 2}, {" Das Hilfesystem ", 6, 3},
        {" Die Testdurchführung ", 6, 4}}},
  };
  for (const auto& menu : menus) {
    for (const auto& item : menu.items) {
      // Plain copies: lambdas below may not capture structured bindings in every compiler.
      const std::string text = std::get<0>(item);
      const int hotkeyPos = std::get<1>(item);
      const int number = std::get<2>(item);
      const std::string cp = platform::Utf8ToCp437(text);
      const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(cp[hotkeyPos - 1])));
      HeadlessBackend session;
      session.Type(std::string(1, letter));
      std::vector<std::uint8_t> foreground;
      const int code = testing::RunSession(session, [&] {
        ui::InitScreen();
        BuildMenus();
        ui::ShowMenu(menu.id, menu.x, menu.y, true);
        int row = 0;
        for (std::size_t k = 0; k < menu.items.size(); ++k)
          if (std::get<2>(menu.items[k]) == number) row = menu.y + 1 + static_cast<int>(k);
        for (std::size_t i = 0; i < cp.size(); ++i) {
          const platform::Cell cell = platform::ReadCell(menu.x + 1 + static_cast<int>(i), row);
          EXPECT_EQ(cell.ch, static_cast<std::uint8_t>(cp[i])) << text;
          foreground.push_back(cell.attr & 0x0F);
        }
        const int chosen = ui::RunMenu(menu.id);
        ui::HideMenu(menu.id);
        return chosen;
      });
      EXPECT_EQ(code, number) << text;
      ASSERT_EQ(foreground.size(), cp.size());
      for (std::size_t i = 0; i < cp.size(); ++i)
        EXPECT_EQ(foreground[i] == ui::Colors().MenuHotkey, static_cast<int>(i) == hotkeyPos - 1) << text << " " << i;
    }
  }
}

TEST(MainMenu, StatusLineWithTheArrowsOfTheCharacterSet) {
  const std::string_view line = MainStatusLine();
  EXPECT_EQ(line.substr(0, 11), std::string_view("Mit <\x1A>/<\x1B>"));
  EXPECT_EQ(platform::Cp437ToUtf8(line), "Mit <→>/<←> und <ENTER> oder mit der Maus einen Hauptmenüpunkt wählen.");
}

TEST(ScaleMenus, DefinedAndShownWithTheirHotkeys) {
  // the statistics shows menu 40030 at (3, 3); 'd' picks Dogmatismus (command 2)
  HeadlessBackend session;
  session.ExpectAt(4, 4, " Aggressivität         ").ExpectAt(4, 8, " Sensationslust ").Type("d");
  const int code = testing::RunSession(session, [] {
    ui::InitScreen();
    BuildMenus();
    ui::ShowMenu(common::ScaleMenuId(4), 3, 3, true);
    const int c = ui::RunMenu(common::ScaleMenuId(4));
    ui::HideMenu(common::ScaleMenuId(4));
    return c;
  });
  EXPECT_EQ(code, 2);
}

TEST(TestChoiceMenu, FiveTestsByNumber) {
  HeadlessBackend session;
  session.ExpectAt(46, 15, " Extraversion/Introversion ")
      .ExpectAt(46, 16, " Sexualität ")
      .ExpectAt(46, 17, " Politik und Gesellschaft ")
      .ExpectAt(46, 18, " Feingefühl ")
      .ExpectAt(46, 19, " Ausgeglichenheit ")
      .Type("p");
  const int code = testing::RunSession(session, [] {
    ui::InitScreen();
    BuildMenus();
    ui::ShowMenu(common::kMenuTestChoice, 45, 14, true);
    const int c = ui::RunMenu(common::kMenuTestChoice);
    ui::HideMenu(common::kMenuTestChoice);
    return c;
  });
  EXPECT_EQ(code, 3);
}

}  // namespace
}  // namespace zor::shell
