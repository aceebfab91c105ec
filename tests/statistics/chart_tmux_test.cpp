// The comparison chart as a user meets it in tmux, which draws neither
// kitty images nor sixel: analyse in a copy of the run directory with a
// person who did the Feingefühl test twice; Statistik / Anzeigen, the
// person, the test and Dogmatismus give the chart in cells, its buttons
// answer the mouse and the keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "analyse/common/dates.h"
#include "analyse/persons/records.h"
#include "tests/support/analyse_in_tmux.h"

namespace {

namespace fs = std::filesystem;
using zor::testing::HaveTmux;
using zor::testing::Row;
using zor::testing::TmuxSession;

zor::persons::ResultRecord Completed(int score, int day, int year) {
  zor::persons::ResultRecord r;
  r.PersonId = 7;
  r.TestNo = 4;
  r.Completed = true;
  r.EndTime = zor::common::PackDateTime(year, 3, day, 10, 0, 0);
  r.Score[zor::persons::ScaleIndex('D')] = static_cast<std::int16_t>(score);
  r.MaxScore[zor::persons::ScaleIndex('D')] = 40;
  return r;
}

class ChartInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    for (const char* file : {"analyse", "ZOR_HELP.HIX"})
      if (!fs::exists(fs::path(ZOR_RUN_DIR) / file)) GTEST_SKIP() << file << " is missing";
    zor::persons::PersonRecord karl;
    karl.Name = "Meier";
    karl.Vorname = "Karl";
    karl.Male = true;
    karl.PersonId = 7;
    std::ofstream(run.Path() / "PROBAND.DAT", std::ios::binary) << zor::persons::WritePersonRecord(karl);
    std::ofstream(run.Path() / "RESULTS.DAT", std::ios::binary)
        << zor::persons::WriteResultRecord(Completed(20, 6, 2001)) << zor::persons::WriteResultRecord(Completed(40, 5, 1993));
  }
  // From the menu bar to the chart of Dogmatismus.
  void OpenChart(TmuxSession& t) {
    t.Type("d");
    ASSERT_TRUE(t.WaitFor("VERGLEICHSSTATISTIK ÜBER TESTERGEBNISSE")) << t.Screen();
    ASSERT_TRUE(t.WaitFor("<ESC> = Abbrechen")) << t.Screen();
  }
  zor::testing::FreshRunDir run{{"PRINTER.OPT", "ZOR.LOG", "PROBAND.DAT", "RESULTS.DAT"}};
};

TEST_F(ChartInTmux, TextChartWithClickableButtons) {
  TmuxSession t("./analyse", run.Path());
  zor::testing::StartToMenu(t);
  t.Keys("M-s");
  ASSERT_TRUE(t.WaitFor(" Anzeigen ")) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Meier")) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Anzahl durchgeführt")) << t.Screen();
  t.Type("f");
  ASSERT_TRUE(t.WaitFor("Statistik über Testergebnisse von")) << t.Screen();
  OpenChart(t);
  const std::string screen = t.Screen();
  {
    std::ofstream keep(fs::path(ZOR_SHOT_DIR) / "tmux_chart.txt");
    keep << screen;
  }
  EXPECT_NE(Row(screen, 1).find("VERGLEICHSSTATISTIK ÜBER TESTERGEBNISSE"), std::string::npos) << screen;
  EXPECT_NE(Row(screen, 1).find("Statistik Drucken"), std::string::npos) << screen;
  EXPECT_NE(Row(screen, 3).find("   Testname: Feingefühl"), std::string::npos) << screen;
  EXPECT_NE(Row(screen, 4).find("Teilbereich: Dogmatismus"), std::string::npos) << screen;
  EXPECT_NE(Row(screen, 5).find(" Testperson: Herr Karl Meier"), std::string::npos) << screen;
  EXPECT_NE(Row(screen, 10).find("    100%"), std::string::npos) << screen;
  // Row 11 (90 %): only the 100 % bar; row 16 (40 %): both.
  EXPECT_EQ(Row(screen, 11).find("██"), Row(screen, 11).rfind("██")) << screen;
  EXPECT_NE(Row(screen, 16).find("██▌██▌"), std::string::npos) << screen;
  EXPECT_NE(Row(screen, 23).find("     Tag:   06 05"), std::string::npos) << screen;
  EXPECT_NE(Row(screen, 25).find("    Jahr:   01 93"), std::string::npos) << screen;

  // A click on "<ESC> = Abbrechen" (column 65, row 3) leaves the chart.
  t.Type("\x1b[<0;65;3M");
  t.Type("\x1b[<0;65;3m");
  ASSERT_TRUE(t.WaitFor("VERGLEICHSSTATISTIK", false)) << t.Screen();
  ASSERT_TRUE(t.WaitFor("Statistik über Testergebnisse von")) << t.Screen();

  // D asks for the printer; Nein leads back to the sub-area choice.
  OpenChart(t);
  t.Type("D");
  ASSERT_TRUE(t.WaitFor("Druckvorgang starten?")) << t.Screen();
  t.Type("n");
  ASSERT_TRUE(t.WaitFor("Statistik über Testergebnisse von")) << t.Screen();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Statistik über Testergebnisse von", false)) << t.Screen();
}

}  // namespace
