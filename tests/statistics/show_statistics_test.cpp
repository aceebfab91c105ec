/*
 * Plays whole sessions of ShowStatistics on a headless backend, from the person list through the
 * test menu and the sub-area menu to the chart. The input is a pair of data files in a temporary
 * directory: the fixture writes one person with number 7, and the tests add the results they need.
 * A test first queues its script of expected screens and keys, then Show runs the function against
 * it and checks that the script was used up. The parameterized cases follow a menu item to the
 * scale whose bars are drawn.
 */
#include "analyse/statistics/show_statistics.h"

#include <gtest/gtest.h>

#include "analyse/shell/menus.h"
#include "analyse/statistics/chart_screen.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "tests/persons/fixtures.h"
#include "tests/statistics/chart_fixtures.h"
#include "tests/support/session.h"
#include "tests/support/temp_dir.h"
#include "ui/help.h"
#include "ui/screen.h"

namespace zor::statistics {
namespace {

using namespace testing;
using namespace zor::literals;
using platform::headless::HeadlessBackend;

// The help stack keeps contexts as 16-bit signed numbers, as the help index does.
const int kNotice = static_cast<std::int16_t>(65000);

// The line character takes several bytes in UTF-8, so the rule is put together from strings; the
// string constructor with a count repeats only a single char.
const std::string kRule = [] {
  std::string s;
  for (int i = 0; i < 49; ++i) s += "─";
  return s;
}();

class Statistics : public ::testing::Test {
 protected:
  void SetUp() override {
    zor::testing::TempDir::WriteFile("PROBAND.DAT",
                                     persons::testing::PersonFile({persons::testing::Person("Meier", "Karl", 7)}));
  }
  // Writes the records one after another in the order given. A test that does not call this has no
  // RESULTS.DAT at all.
  static void Results(const std::vector<persons::ResultRecord>& runs) {
    std::string bytes;
    for (const auto& r : runs) bytes += persons::WriteResultRecord(r);
    zor::testing::TempDir::WriteFile("RESULTS.DAT", bytes);
  }
  void Show(HeadlessBackend& s) {
    // Drops keys left over from an earlier session before the script starts to type.
    platform::FlushKeys();
    zor::testing::RunSession(s, [] {
      platform::ResetScreen();
      ui::InitScreen();
      shell::BuildMenus();
      ShowStatistics();
      return 0;
    });
    // Catches a session that ended early, with expectations or keys of the script still open.
    EXPECT_TRUE(s.ScriptDone());
  }
  // Enter on the person list's first line.
  static HeadlessBackend& PickKarl(HeadlessBackend& s) { return s.ExpectText("Meier").Enter(); }
  // Graphics mode is tested first, so the text view is read only while a chart is up. The length
  // is counted after conversion to CP437, where a character is one byte and one cell, while an
  // umlaut in UTF-8 has two bytes.
  static bool ChartShows(std::string_view utf8SubArea) {
    return platform::GraphicsActive() && ViewText(platform::GraphicsTextView(), 14, 4, static_cast<int>(
                                             platform::Utf8ToCp437(utf8SubArea).size())) == utf8SubArea;
  }

  // As a member it exists before SetUp writes the first file and lasts until the fixture is
  // destroyed.
  zor::testing::TempDir dir_;
};

TEST_F(Statistics, CountsOnlyCompletedRunsOfThePersonAndReasksForATestRunOnce) {
  HeadlessBackend s;
  // For person 7 this leaves one run of test 1 and two of test 3, hence the counts 1, 0, 2, 0, 0.
  // The runs of person 9 must not be added, and the test numbers 0 and 6 lie outside the five
  // tests of the menu.
  Results({Completed(7, 3, 'G', 1, 2), Completed(9, 1, 'A', 1, 2), Completed(7, 1, 'A', 1, 2), Completed(9, 1, 'A', 1, 2), Completed(7, 0, 'A', 1, 2),
           Completed(7, 6, 'A', 1, 2), Completed(7, 6, 'A', 1, 2), Completed(7, 3, 'G', 1, 2)});
  // The key "e" picks the test with a single run, which gives the notice and then the menu again;
  // "p" picks the one with two and goes on. The Esc in the sub-area menu is the last key, so it
  // has to end the whole function.
  PickKarl(s)
      .ExpectAt(3, 3, "Sie haben bisher folgende Tests vollständig durchgeführt:")
      .ExpectAt(15, 5, "Name des Tests                Anzahl durchgeführt")
      .ExpectAt(15, 6, kRule)
      .ExpectAt(14, 7, " Extraversion/Introversion ")
      .ExpectAt(58, 7, "1 ")
      .ExpectAt(58, 8, "0 ")
      .ExpectAt(58, 9, "2 ")
      .ExpectAt(58, 10, "0 ")
      .ExpectAt(58, 11, "0 ")
      .ExpectAt(3, 22, "tion abbrechen.")
      .Type("e")
      .ExpectText("Dieser Test wurde von Ihnen erst einmal")
      .ExpectText("oder überhaupt noch nicht durchgeführt.")
      .Expect([] { return ui::CurrentHelpContext() == kNotice; }, "help context 65000")
      .Enter()
      .ExpectNoText("Dieser Test wurde")
      .Type("p")
      .ExpectAt(40, 3, "Statistik über Testergebnisse von")
      .ExpectAt(40, 5, "Herrn Karl Meier ")
      .ExpectAt(40, 7, "im Test Politik und Gesellschaft ")
      .ExpectAt(40, 13, "stikfunktion abzubrechen.")
      .Esc()
      .ExpectNoText("Statistik über");
  Show(s);
}

TEST_F(Statistics, UnfinishedRunsDoNotCount) {
  HeadlessBackend s;
  auto open = Completed(7, 2, 'A', 1, 2);
  // If this run counted, test 2 would have two and the test menu would come up instead of the
  // notice.
  open.Completed = false;
  Results({Completed(7, 2, 'A', 1, 2), open, Completed(7, 4, 'A', 1, 2)});
  PickKarl(s)
      .ExpectText("Sie haben bisher keinen Test mehr als einmal")
      .ExpectText("ausgeführt. Eine Statistik kann deswegen")
      .ExpectText("nicht angezeigt werden. (Hilfe mit <F1>.)")
      .Expect([] { return ui::CurrentHelpContext() == 909; }, "help context 909")
      .Enter();
  Show(s);
}

TEST_F(Statistics, MissingResultsFileIsAReadError) {
  HeadlessBackend s;
  // The person is still chosen normally; the missing file is noticed only after that.
  PickKarl(s)
      .ExpectText("Fehler beim Lesen der Datei RESULTS.DAT")
      .ExpectText("Statistikauswertung kann nicht vorgenommen werden.")
      .Expect([] { return ui::CurrentHelpContext() == kNotice; }, "help context 65000")
      .Enter();
  Show(s);
}

struct SubAreaCase {
  const char* name;
  int test;
  const char* testKey;  // hot key in the test menu
  const char* itemKey;  // hot key in the sub-area menu
  // The scale whose score must be charted.
  char letter;
  const char* subArea;
};

// Lets GoogleTest name the case in its messages instead of dumping the bytes of the struct.
void PrintTo(const SubAreaCase& c, std::ostream* os) { *os << c.name; }

class SubAreaChoice : public Statistics, public ::testing::WithParamInterface<SubAreaCase> {};

TEST_P(SubAreaChoice, ChartsTheLetterOfTheItem) {
  const SubAreaCase& c = GetParam();
  // Every scale at 100 % but the item's letter at 50 %, in both runs.
  auto run = [&](int day) {
    // The chosen scale gets 10 of 20 points and the others 30 of 30, so a chart of the wrong
    // letter would show bars of full height.
    persons::ResultRecord r = Completed(7, c.test, c.letter, 10, 20, day);
    for (std::size_t i = 0; i < 26; ++i)
      if (i != persons::ScaleIndex(c.letter)) r.Score[i] = r.MaxScore[i] = 30;
    return r;
  };
  // No case uses test 1, so the third record must never become a bar.
  Results({run(2), run(1), Completed(7, 1, 'A', 1, 2)});
  HeadlessBackend s;
  // The bars stand on pixel row 294 and 50 % is 115 pixels high: row 179 still has the bar's
  // colour 4, row 178 already the background's 1. The place of a third bar shows background even
  // near the bottom.
  PickKarl(s)
      .ExpectText("Anzahl durchgeführt")
      .Type(c.testKey)
      .ExpectText("Statistik über Testergebnisse von")
      .Type(c.itemKey)
      .Expect([&] { return ChartShows(c.subArea); }, std::string("the chart of ") + c.subArea)
      .Expect([] {
        // Both bars at 50 %: 115 pixels; a third run of another test is not there.
        return platform::PixelAt(BarLeft(0), 294 - 115) == 4 && platform::PixelAt(BarLeft(0), 294 - 116) == 1 &&
               platform::PixelAt(BarLeft(1), 294 - 115) == 4 && platform::PixelAt(BarLeft(2), 290) == 1;
      }, "two bars of 50 %")
      .Esc()
      .ExpectText("Statistik über Testergebnisse von")  // the sub-area menu again
      .Expect([] { return !platform::GraphicsActive(); }, "text mode")
      .Esc()
      .ExpectNoText("Statistik über");
  Show(s);
  // Leaving the chart leads back to the menu without entering graphics mode a second time.
  EXPECT_EQ(s.GraphicsModeEntries(), 1);
}

// Test 3 appears twice because its menu order differs from its letter order: Religionismus is the
// second item but carries number 3, the "R" in "GARSLEP". Choosing by position would chart "A",
// the scale of Rassismus.
INSTANTIATE_TEST_SUITE_P(Items, SubAreaChoice,
                         ::testing::Values(SubAreaCase{"Dogmatismus", 4, "f", "d", 'D', "Dogmatismus"},
                                           SubAreaCase{"Angst", 5, "a", "n", 'N', "Angst"},
                                           SubAreaCase{"Religionismus", 3, "p", "r", 'R', "Religionismus"},
                                           SubAreaCase{"Rassismus", 3, "p", "a", 'A', "Rassismus"},
                                           SubAreaCase{"Pornographie", 2, "s", "o", 'O', "Pornographie"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Statistics, PersonLineIsCutToThirtyEightCharacters) {
  // Replaces the file from SetUp but keeps person number 7, so the results below still belong to
  // this person.
  zor::testing::TempDir::WriteFile(
      "PROBAND.DAT",
      persons::testing::PersonFile({persons::testing::Person("Mustermann-Lüdenscheid"_cp, "Maximilian Alexander", 7)}));
  Results({Completed(7, 1, 'A', 1, 2), Completed(7, 1, 'A', 1, 2)});
  HeadlessBackend s;
  // "Herrn Maximilian Alexander Mustermann-" is exactly 38 characters and fills columns 40 to 77;
  // the blank in column 78 shows that nothing of the rest runs over.
  s.ExpectText("Mustermann")
      .Enter()
      .Type("e")
      .ExpectAt(40, 5, "Herrn Maximilian Alexander Mustermann-")
      .ExpectAt(78, 5, " ")
      .Esc();
  Show(s);
}

}  // namespace
}  // namespace zor::statistics
