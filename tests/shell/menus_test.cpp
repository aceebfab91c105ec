#include "analyse/shell/menus.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "analyse/common/settings.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "tests/support/session.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace zor::shell {
namespace {

using platform::headless::HeadlessBackend;

constexpr std::uint8_t kAltP = 25, kAltT = 20, kAltS = 31, kAltO = 24, kAltH = 35;
constexpr std::uint8_t kUp = 72, kDown = 80, kRight = 77;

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

TEST(MainMenu, ArrowHandOverLeavesTheNextMenuToOpen) {
  // Right in the Programm menu opens Test on the next pass; Down, Enter there.
  HeadlessBackend session;
  session.Extended(kAltP)
      .ExpectAt(2, 4, " Exit")
      .Extended(kRight)
      .ExpectAt(12, 3, " Durchführen ")
      .Extended(kDown)
      .Enter();
  MenuFixture f;
  EXPECT_EQ(testing::RunSession(session, [&] { return MenuProgram(f, false, 2); }), 2002);
  EXPECT_EQ(f.codes, 2);
  EXPECT_TRUE(BelowBarEqual(platform::Cells(), f.before));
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

TEST(ScaleMenus, ItemsInTheStatisticsOrder) {
  // item numbers pick the letter of the test's scale string
  const std::string_view letters[] = {"ASRIUXV", "ABEFGHIKLMNOPRSTUZ", "GARSLEP", "ADLMS", "ASNEGHZ"};
  const std::size_t counts[] = {7, 14, 7, 5, 7};
  for (int test = 1; test <= 5; ++test) {
    const auto items = ScaleMenuItems(test);
    ASSERT_EQ(items.size(), counts[test - 1]) << test;
    for (const MenuItemDef& item : items) {
      ASSERT_GE(item.number, 1);
      ASSERT_LE(static_cast<std::size_t>(item.number), letters[test - 1].size());
      // a hotkey on the last character would be no hotkey at all
      EXPECT_LT(item.hotkeyPos, static_cast<int>(item.text.size())) << item.text;
    }
  }
  EXPECT_EQ(ScaleMenuItems(3)[1].text, " Religionismus ");
  EXPECT_EQ(ScaleMenuItems(3)[1].number, 3);
  EXPECT_EQ(ScaleMenuItems(2)[9].text, " sexuelle Erregung");  // the one without a trailing blank
  EXPECT_EQ(ScaleMenuItems(5)[2].hotkeyPos, 3);             // A_n_gst
  EXPECT_TRUE(ScaleMenuItems(0).empty());
  EXPECT_TRUE(ScaleMenuItems(6).empty());
}

TEST(ScaleMenus, DefinedAndShownWithTheirHotkeys) {
  // the statistics shows menu 40030 at (3, 3); 'd' picks Dogmatismus (command 2)
  HeadlessBackend session;
  session.ExpectAt(4, 4, " Aggressivität         ").ExpectAt(4, 8, " Sensationslust ").Type("d");
  const int code = testing::RunSession(session, [] {
    ui::InitScreen();
    BuildMenus();
    ui::ShowMenu(ScaleMenuId(4), 3, 3, true);
    const int c = ui::RunMenu(ScaleMenuId(4));
    ui::HideMenu(ScaleMenuId(4));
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
    ui::ShowMenu(kMenuTestChoice, 45, 14, true);
    const int c = ui::RunMenu(kMenuTestChoice);
    ui::HideMenu(kMenuTestChoice);
    return c;
  });
  EXPECT_EQ(code, 3);
}

}  // namespace
}  // namespace zor::shell
