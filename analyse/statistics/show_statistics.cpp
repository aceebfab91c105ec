/*
 * Leads from the choice of a person to the charts in narrowing steps: person, completed runs,
 * test, sub-area. One run list is filled at the start, cut down to the chosen test and then reused
 * for each chart. The per-test counts decide whether there is anything to compare and which tests
 * can be chosen. Choosing 0 in a menu ends the command.
 */
#include "analyse/statistics/show_statistics.h"

#include <algorithm>
#include <string>

#include "analyse/common/help_contexts.h"
#include "analyse/common/menu_numbers.h"
#include "analyse/persons/person_list.h"
#include "analyse/statistics/comparison_chart.h"
#include "analyse/statistics/run_list.h"
#include "analyse/statistics/scale_menus.h"
#include "analyse/testrun/questionnaire_files.h"
#include "platform/cp437.h"
#include "ui/help.h"
#include "ui/menu.h"
#include "ui/message.h"
#include "ui/screen.h"

namespace zor::statistics {
namespace {

using namespace zor::literals;

// An unknown test number gives an empty name, so the callers can write the result without a check.
std::string_view DisplayName(int testNo) {
  const testrun::TestInfo* test = testrun::FindTest(testNo);
  return test != nullptr ? test->displayName : std::string_view{};
}

void ReadError() {
  ui::PushHelpContext(common::help::kTestCompleted);
  ui::MessageOk("Fehler beim Lesen der Datei RESULTS.DAT", "", "Statistikauswertung kann nicht vorgenommen werden.");
  ui::PopHelpContext();
}

// Leaves window 1 open, since the test menu is shown on top of it; ChooseTest closes it.
void ShowCounts(const std::array<int, 6>& counts) {
  ui::OpenWindow(1, 1, 2, 80, 24, 3);
  ui::SetWindowColors();
  ui::WriteAt(3, 3, "Sie haben bisher folgende Tests vollständig durchgeführt:"_cp);
  ui::WriteAt(15, 5, "Name des Tests                Anzahl durchgeführt"_cp);
  ui::WriteAt(15, 6, std::string(49, '\xC4'));
  // Starts at 1 because element 0 belongs to no test; the five tests fill rows 7 to 11, below the
  // rule in row 6.
  for (int t = 1; t <= 5; ++t) {
    ui::WriteAt(14, 6 + t, DisplayName(t));
    ui::WriteAt(58, 6 + t, std::to_string(counts[static_cast<std::size_t>(t)]));
  }
  ui::WriteAt(3, 14, "Wählen Sie den Test, über den Sie eine"_cp);
  ui::WriteAt(3, 15, "Statistik sehen möchten."_cp);
  ui::WriteAt(3, 17, "Sie können sich eine Statistik nur von"_cp);
  ui::WriteAt(3, 18, "den Tests anzeigen lassen, die Sie min-");
  ui::WriteAt(3, 19, "destens zweimal ausgeführt haben."_cp);
  ui::WriteAt(3, 21, "Mit <ESC> können Sie die Statistikfunk-"_cp);
  ui::WriteAt(3, 22, "tion abbrechen.");
}

// The test to compare, 0 for none.
int ChooseTest(const std::array<int, 6>& counts) {
  ShowCounts(counts);
  ui::ShowMenu(common::kMenuTestChoice, 45, 14, true);
  int t;
  for (;;) {
    t = ui::RunMenu(common::kMenuTestChoice);
    // The range is checked before t indexes counts. With three runs of test 1 and one of test 2,
    // choosing 1 ends the loop, while 2 brings the message and then the menu again.
    if (t == 0 || (t >= 1 && t <= 5 && counts[static_cast<std::size_t>(t)] >= 2)) break;
    ui::PushHelpContext(common::help::kTestCompleted);
    ui::MessageOk("Dieser Test wurde von Ihnen erst einmal", "", "oder überhaupt noch nicht durchgeführt."_cp);
    ui::PopHelpContext();
  }
  ui::HideMenu(common::kMenuTestChoice);
  ui::CloseWindow(1);
  return t;
}

// The sub-area menu's command, 0 for Esc.
int ChooseSubArea(int testNo, const persons::PersonRecord& person) {
  // Window number 1 can be used again here because ChooseTest has closed its own.
  ui::OpenWindow(1, 1, 2, 80, 24, 3);
  ui::SetWindowColors();
  ui::WriteAt(40, 3, "Statistik über Testergebnisse von"_cp);
  std::string line = (person.Male ? "Herrn " : "Frau ") + person.Vorname + " " + person.Name;
  // At most 38 characters from column 40 end at column 77, so a long name stays inside the
  // 80-column window.
  ui::WriteAt(40, 5, line.substr(0, 38));
  ui::WriteAt(40, 7, "im Test" + std::string(DisplayName(testNo)));
  ui::WriteAt(40, 10, "Bitte wählen Sie einen der links"_cp);
  ui::WriteAt(40, 11, "stehenden Testbereiche aus oder");
  ui::WriteAt(40, 12, "drücken Sie <ESC>, um die Stati-"_cp);
  ui::WriteAt(40, 13, "stikfunktion abzubrechen.");
  const int menu = common::ScaleMenuId(testNo);
  ui::ShowMenu(menu, 3, 3, true);
  const int c = ui::RunMenu(menu);
  ui::HideMenu(menu);
  ui::CloseWindow(1);
  return c;
}

}  // namespace

void ShowStatistics() {
  persons::PersonRecord person;
  if (!persons::PickPerson(person)) return;
  RunList runs;
  std::array<int, 6> counts{};
  // A failed read may still have left some runs in the list; they are dropped rather than compared
  // as if complete.
  if (!CollectRuns(person.PersonId, runs, counts)) {
    ReadError();
    FreeRunList(runs);
    return;
  }
  // Without a test that has two runs, ChooseTest would refuse every test and leave Esc as the only
  // way out.
  if (std::none_of(counts.begin() + 1, counts.end(), [](int n) { return n >= 2; })) {
    ui::PushHelpContext(common::help::kNoStatistics);
    ui::MessageOk("Sie haben bisher keinen Test mehr als einmal", "ausgeführt. Eine Statistik kann deswegen"_cp,
                  "nicht angezeigt werden. (Hilfe mit <F1>.)");
    ui::PopHelpContext();
    FreeRunList(runs);
    return;
  }
  const int t = ChooseTest(counts);
  if (t == 0) {
    FreeRunList(runs);
    return;
  }
  // ChooseTest accepted t only with a count of at least 2, so at least two runs remain for the
  // chart.
  KeepRunsOfTest(runs, t);
  // Each chart returns to the sub-area menu, so several scales can be viewed without reading the
  // file again.
  for (;;) {
    const int c = ChooseSubArea(t, person);
    if (c == 0) break;
    const char letter = SubAreaLetter(t, c);
    if (letter == 0) continue;  // no such item in the tables
    DrawComparisonChart(t, letter, SubAreaName(t, c), person, runs);
  }
  FreeRunList(runs);
}

}  // namespace zor::statistics
