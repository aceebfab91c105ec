#include <sys/stat.h>
#include <functional>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "katalog/katalog.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/scan_codes.h"
#include "platform/screen.h"
#include "tests/support/session.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/help_files.h"
#include "tests/ui/session_watch.h"
#include "ui/menu.h"

namespace zor::katalog {
namespace {

using platform::headless::HeadlessBackend;
using zor::testing::TempDir;
using namespace zor::literals;

// A catalog whose line i reads "Katalogzeile i".
std::string Catalog(int lines, const std::string& end = "\r\n") {
  std::string text;
  for (int i = 1; i <= lines; ++i) text += "Katalogzeile " + std::to_string(i) + end;
  return text;
}

int RunKatalog(HeadlessBackend& s) {
  platform::FlushKeys();
  return zor::testing::RunSession(s, [] { return KatalogMain(0, nullptr); });
}


// The catalog is read before the menus run; these look at what was read.
void ReadOnly(const std::string& bytes) {
  TempDir::WriteFile("KATALOG.DAT", bytes);
  HeadlessBackend s;
  s.Stop();
  RunKatalog(s);
}

// The progress window while the catalog is read, as the screens shown
// between the start and the menu bar give it: the filled cells of the bar.
std::vector<int> ProgressWhileReading(const std::string& bytes) {
  TempDir::WriteFile("KATALOG.DAT", bytes);
  HeadlessBackend s;
  ui::testing::SessionWatch watch(s);
  s.ExpectText(" Katalog ").Stop();
  platform::FlushKeys();
  zor::testing::RunSession(s, [&] {
    watch.Watch([] { KatalogMain(0, nullptr); });
    return 0;
  });
  std::vector<int> bars;
  const std::string title = std::string("Katalog wird eingelesen..."_cp);
  for (const platform::CellBuffer& cells : watch.Presented()) {
    std::string shown;
    for (int col = 16; col < 16 + static_cast<int>(title.size()); ++col)
      shown += static_cast<char>(cells[static_cast<std::size_t>(11 * 80 + col - 1)].ch);
    if (shown != title) continue;
    int filled = 0;
    for (int col = 15; col <= 64; ++col)
      if (cells[static_cast<std::size_t>(13 * 80 + col - 1)].ch == 219) ++filled;
    bars.push_back(filled);
  }
  return bars;
}

TEST(Katalog, ProgressBarGrowsWhileTheCatalogIsReadAgainstThreeHundredElevenLines) {
  TempDir dir;
  const std::vector<int> full = ProgressWhileReading(Catalog(294));
  ASSERT_FALSE(full.empty()) << "the progress window was never shown";
  EXPECT_EQ(full.front(), 0);
  EXPECT_TRUE(std::is_sorted(full.begin(), full.end()));
  // 294 × 100 / 311 = 94.5 %: 47 of 50 cells.
  EXPECT_EQ(full.back(), 47);
  // One picture per new cell: the window, then 1 … 47.
  EXPECT_EQ(full.size(), 48u);

  // A longer file fills the bar and no more.
  const std::vector<int> longer = ProgressWhileReading(Catalog(400));
  ASSERT_FALSE(longer.empty());
  EXPECT_EQ(longer.back(), 50);
  // Three lines: 0.96 % rounds to no cell.
  const std::vector<int> tiny = ProgressWhileReading(Catalog(3));
  EXPECT_EQ(tiny, std::vector<int>{0});
}

TEST(Katalog, MenuBarAndStatusLineAtStart) {
  TempDir dir;
  TempDir::WriteFile("KATALOG.DAT", Catalog(294));
  HeadlessBackend s;
  s.ExpectAt(1, 1, " Katalog  Ende ")
      .ExpectAttr(1, 1, 0x20)  // " Katalog " selected
      .ExpectAttr(2, 1, 0x24)
      .ExpectRow(25, "Wählen Sie \"Katalog\" oder \"Ende\".")
      .Stop();
  EXPECT_EQ(RunKatalog(s), HeadlessBackend::kStopped);
  EXPECT_EQ(CatalogLineCount(), 294);
}

TEST(Katalog, ProgramDescriptionAndBackIntoTheSamePullDown) {
  TempDir dir;
  TempDir::WriteFile("KATALOG.DAT", Catalog(294));
  HeadlessBackend s;
  s.Enter()
      .ExpectAt(1, 2, "┌─[■]")
      .ExpectAt(2, 3, " Allgemeines ")
      .ExpectRow(25, "Wählen Sie eine Programmklasse oder drücken Sie <ESC>.")
      .Extended(80)
      .Enter()
      .ExpectAt(3, 5, "┌─[■]")  // Spiele: row 3 + 200 / 100
      .ExpectAt(4, 6, " Funkelstein ")
      .ExpectRow(25, "Wählen Sie einen Programmnamen oder drücken Sie <ESC>.")
      .Extended(80)
      .Extended(80)
      .Enter()
      .ExpectAt(1, 2, "╔═[■]")
      .ExpectRow(2, " Mauerbrecher ")
      .ExpectAt(2, 3, std::string(78, ' '))
      .ExpectAt(2, 4, "Katalogzeile 49 ")
      .ExpectAt(2, 21, "Katalogzeile 66 ")
      .ExpectAt(2, 22, std::string(78, ' '))
      .ExpectAttr(2, 4, 0x1F)
      .ExpectRow(25, "Mit Cursortasten blättern und mit <ENTER> oder <ESC> verlassen.")
      .Esc()
      .ExpectAt(4, 8, " Mauerbrecher ")
      .ExpectAttr(4, 8, 0x20)  // highlighted again
      .ExpectAt(2, 4, " Spiele ")
      .ExpectRow(25, "Wählen Sie einen Programmnamen oder drücken Sie <ESC>.")
      .Extended(72)
      .Enter()
      .ExpectRow(2, " Funkelstein für Windows")
      .ExpectAt(2, 4, "Katalogzeile 42 ")
      .Enter()
      .ExpectAt(4, 7, " Funkelstein für Windows ")
      .Esc()  // program names: back to the menu bar, nothing shown
      .ExpectNoText("Funkelstein")
      .ExpectNoText("Allgemeines")
      .ExpectRow(25, "Wählen Sie \"Katalog\" oder \"Ende\".")
      .Extended(77)
      .Enter()
      .ExpectAt(11, 3, " Katalog beenden ")
      .ExpectRow(25, "Drücken Sie <ENTER> um abzubrechen oder <ESC> um fortzufahren.")
      .Enter();
  EXPECT_EQ(RunKatalog(s), 0);
  EXPECT_EQ(s.Row(1), std::string(80, ' '));
  EXPECT_EQ(platform::ReadCell(1, 1).attr, 0x0F);
}

TEST(Katalog, WithoutAMouseEverythingWorksFromTheKeyboard) {
  TempDir dir;
  TempDir::WriteFile("KATALOG.DAT", Catalog(294));
  HeadlessBackend s;
  s.SetMousePresent(false);
  s.Extended(platform::keys::LetterScan('K')).Type("h").Type("m")
      .ExpectRow(2, " Mixgläser ").ExpectAt(2, 4, "Katalogzeile 235 ").Esc()
      .ExpectAt(4, 10, " Mixgläser ").Esc().Esc().Enter();
  EXPECT_EQ(RunKatalog(s), 0);
  EXPECT_FALSE(s.MouseCursorVisible());
}

TEST(Katalog, EscOnTheBarOpensEndeAndEscThereGoesBack) {
  TempDir dir;
  TempDir::WriteFile("KATALOG.DAT", Catalog(294));
  HeadlessBackend s;
  s.Esc().ExpectText(" Katalog beenden ").Esc().ExpectNoText("beenden")
      .ExpectRow(25, "Wählen Sie \"Katalog\" oder \"Ende\".")
      .Extended(platform::keys::LetterScan('E')).ExpectText(" Katalog beenden ").Type("k");
  EXPECT_EQ(RunKatalog(s), 0);
}

TEST(Katalog, EveryEntryShowsItsBlockWithItsTitle) {
  const struct {
    int classItem, programItem;  // 1-based positions in the menus
    const char* title;
    int first, count;
  } cases[] = {
      {1, 1, " Allgemeines ", 1, 28},        {2, 7, " Würfelturm ", 275, 20},
      {3, 1, " Malbär ", 112, 18},           {4, 1, " ZOR Persönlichkeitsanalyse ", 130, 29},
      {4, 3, " Sternlauf Plus für Windows ", 175, 7}, {5, 4, " Kinex Spielfilmverwaltung ", 214, 21},
      {6, 1, " Mixgläser ", 235, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TempDir dir;
    TempDir::WriteFile("KATALOG.DAT", Catalog(294));
    HeadlessBackend s;
    s.Enter();
    for (int i = 1; i < c.classItem; ++i) s.Extended(80);
    s.Enter();
    for (int i = 1; i < c.programItem; ++i) s.Extended(80);
    s.Enter().ExpectRow(2, c.title).ExpectAt(2, 4, "Katalogzeile " + std::to_string(c.first) + " ");
    const int total = c.count + 2;
    // Walk to the last line of the list: the block ends with its last line and a blank one.
    for (int i = 1; i < total; ++i) s.Extended(80);
    const int lastRow = std::min(total, 21) + 2;
    s.ExpectAt(2, lastRow - 1, "Katalogzeile " + std::to_string(c.first + c.count - 1) + " ")
        .ExpectAt(2, lastRow, std::string(78, ' '))
        .Stop();
    RunKatalog(s);
  }
}

TEST(Katalog, ShortFileShowsWhatThereIsOfEachBlock) {
  TempDir dir;
  TempDir::WriteFile("KATALOG.DAT", Catalog(100));
  HeadlessBackend s;
  s.Enter().Extended(80).Enter().Type("l")  // Legekarten: lines 97–112
      .ExpectRow(2, " Legekarten ")
      .ExpectAt(2, 4, "Katalogzeile 97 ")
      .ExpectAt(2, 7, "Katalogzeile 100 ")
      .ExpectAt(2, 8, std::string(78, ' '))
      .ExpectAt(2, 9, std::string(78, ' '))
      .Expect([] { return platform::ReadCell(2, 9).attr == 0x1F; }, "row 9 is inside the list box")
      .Esc()
      .Extended(80)  // Würfelturm: beyond the file, just the two blank lines
      .Enter()
      .ExpectRow(2, " Würfelturm ")
      .ExpectAt(2, 3, std::string(78, ' '))
      .ExpectAt(2, 4, std::string(78, ' '))
      .ExpectNoText("Katalogzeile")
      .Stop();
  RunKatalog(s);
  EXPECT_EQ(CatalogLineCount(), 100);
}

TEST(Katalog, LongLinesAreCutAfterSeventyEightCharacters) {
  TempDir dir;
  std::string text = std::string(78, 'a') + std::string(22, 'b') + "\r\nzweite Zeile\r\n";
  ReadOnly(text);
  ASSERT_EQ(CatalogLineCount(), 2);
  EXPECT_EQ(*CatalogLines()[1], std::string(78, 'a'));
  EXPECT_EQ(*CatalogLines()[2], "zweite Zeile");
  EXPECT_FALSE(CatalogLines()[3].has_value());

  ReadOnly(std::string(100000, 'x'));  // one line of any length
  ASSERT_EQ(CatalogLineCount(), 1);
  EXPECT_EQ(CatalogLines()[1]->size(), 78u);
}

TEST(Katalog, LineEndsOfAllKinds) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"CR LF", "eins\r\nzwei\r\n\r\nvier"},
      {"LF only", "eins\nzwei\n\nvier\n"},
      {"CR only", "eins\rzwei\r\rvier\r"},
      {"mixed", "eins\rzwei\n\r\nvier"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ReadOnly(c.bytes);
    ASSERT_EQ(CatalogLineCount(), 4);
    EXPECT_EQ(*CatalogLines()[1], "eins");
    EXPECT_EQ(*CatalogLines()[2], "zwei");
    EXPECT_EQ(*CatalogLines()[3], "");
    EXPECT_EQ(*CatalogLines()[4], "vier");
  }
}

TEST(Katalog, MoreThanAThousandLinesReadsTheFirstThousand) {
  TempDir dir;
  ReadOnly(Catalog(1500));
  EXPECT_EQ(CatalogLineCount(), 1000);
  EXPECT_EQ(*CatalogLines()[1000], "Katalogzeile 1000");
}

TEST(Katalog, EmptyFileAndBytesThatAreNotTextDoNoHarm) {
  TempDir dir;
  ReadOnly("");
  EXPECT_EQ(CatalogLineCount(), 0);

  std::string bytes = "a\x07" "b";  // a bell is a glyph here, not a beep
  bytes += std::string("\0\xFF\x01\x1B[2J\r\n", 9);
  bytes += "nach Strg-Z kommt nichts mehr\x1A" "versteckt\r\n";
  TempDir::WriteFile("KATALOG.DAT", bytes);
  // Allgemeines shows lines 1–28.
  HeadlessBackend s;
  s.Enter().Enter().Enter().ExpectRow(2, " Allgemeines ").ExpectAt(2, 4, "a•b ").Stop();
  RunKatalog(s);
  EXPECT_TRUE(s.Tones().empty());
  ASSERT_EQ(CatalogLineCount(), 2);
  EXPECT_EQ(CatalogLines()[1]->size(), 10u);
  EXPECT_EQ(*CatalogLines()[2], "nach Strg-Z kommt nichts mehr");
}

TEST(Katalog, MissingFileShowsTheErrorScreenAndEndsWithOne) {
  TempDir dir;
  HeadlessBackend s;
  EXPECT_EQ(RunKatalog(s), 1);
  EXPECT_TRUE(s.Restored());
  EXPECT_NE(s.LastWords().find("*** FEHLER ***"), std::string::npos);
  EXPECT_NE(s.LastWords().find("Datei KATALOG.DAT nicht gefunden."), std::string::npos);
  EXPECT_EQ(s.Row(1).substr(0, 14), "*** FEHLER ***");
  EXPECT_EQ(s.Row(2), std::string(80, ' '));
  EXPECT_EQ(s.Row(3).substr(0, 33), "Datei KATALOG.DAT nicht gefunden.");
  EXPECT_EQ(platform::ReadCell(1, 1).attr, 0x0F);
}

TEST(Katalog, ReadErrorsShowTheErrorScreenAndTheMenusStillRun) {
  TempDir dir;
  // Opens, but every read fails: the first byte of the address space is not mapped.
  std::filesystem::create_symlink("/proc/self/mem", "KATALOG.DAT");
  HeadlessBackend s;
  s.ExpectAt(1, 1, " Katalog ")
      .ExpectAt(1, 3, "Fehler in der Datei KATALOG.DAT")  // what the menus do not cover, until seen
      .Esc()
      .ExpectNoText("Fehler in der Datei")  // the next key brings the desktop back and still acts
      .ExpectAt(1, 1, " Katalog ")
      .Enter();
  EXPECT_EQ(RunKatalog(s), 0);
  // Each failed read counts as a line; a second failure in a row ends the reading.
  EXPECT_EQ(CatalogLineCount(), 2);
  EXPECT_EQ(*CatalogLines()[1], "");
}

// What is no file to read — a directory, a FIFO (which would block), a link
// to an endless device — is not found, at once.
TEST(Katalog, WhatIsNoPlainFileIsNotFound) {
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"directory", [] { std::filesystem::create_directory("KATALOG.DAT"); }},
      {"FIFO", [] { ASSERT_EQ(::mkfifo("KATALOG.DAT", 0600), 0); }},
      {"link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", "KATALOG.DAT"); }},
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    TempDir dir;
    make();
    HeadlessBackend s;
    EXPECT_EQ(RunKatalog(s), 1);
    EXPECT_NE(s.LastWords().find("Datei KATALOG.DAT nicht gefunden."), std::string::npos);
  }
}

TEST(Katalog, FOneShowsTheHelpOfContextZero) {
  TempDir dir;
  TempDir::WriteFile("KATALOG.DAT", Catalog(294));
  ui::testing::WriteHelpFiles("HELP", {{0, "Bedienung des Katalogs", {"Mit den Pfeiltasten wählen."}, {}}});
  HeadlessBackend s;
  s.ExpectText(" Katalog ").Extended(59).ExpectText("Hilfe: Bedienung des Katalogs")
      .ExpectAt(3, 4, "Mit den Pfeiltasten wählen.").Esc().ExpectNoText("Hilfe:")
      .ExpectRow(25, "Wählen Sie \"Katalog\" oder \"Ende\".")
      .Enter().ExpectText(" Allgemeines ").Extended(59).ExpectText("Hilfe: Bedienung").Esc()
      .ExpectNoText("Hilfe:").ExpectText(" Allgemeines ").Stop();
  RunKatalog(s);
}

TEST(Katalog, MouseOpensMenusAndChoosesAProgram) {
  TempDir dir;
  TempDir::WriteFile("KATALOG.DAT", Catalog(294));
  HeadlessBackend s;
  s.ExpectText(" Katalog ").Click(3, 1).ExpectText(" Allgemeines ").Click(5, 6)  // " Psychologie & Esoterik "
      .ExpectText(" ZOR Persönlichkeitsanalyse ").Click(8, 8)                     // its first item
      .ExpectRow(2, " ZOR Persönlichkeitsanalyse ").ExpectAt(2, 4, "Katalogzeile 130 ")
      .Click(4, 2)  // close box of the list
      .ExpectAt(4, 8, " ZOR Persönlichkeitsanalyse ")
      .Press(12, 1)  // " Ende " on the bar: the pull-downs give way
      .ExpectAttr(10, 1, 0x20)  // held until the bar has taken it
      .Release()
      .ExpectText(" Katalog beenden ")
      .Click(13, 3);
  // Every drawing of the whole session happens with the mouse cursor hidden.
  ui::testing::SessionWatch watch(s);
  platform::FlushKeys();
  EXPECT_EQ(zor::testing::RunSession(s, [&] {
              int code = -1;
              watch.Watch([&] { code = KatalogMain(0, nullptr); });
              return code;
            }),
            0);
  EXPECT_GT(watch.Shows(), 0);
  for (const std::string& screen : watch.Violations()) ADD_FAILURE() << "drawn while the mouse was shown:\n" << screen;
}

}  // namespace
}  // namespace zor::katalog
