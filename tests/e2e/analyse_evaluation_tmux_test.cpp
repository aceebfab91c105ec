// Test / Auswerten in a real terminal: the built analyse under tmux in a
// private copy of the run directory, with a registered person and a
// completed EXTINT run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "analyse/common/dates.h"
#include "analyse/persons/records.h"
#include "analyse/printer/printer.h"
#include "analyse/testrun/passwords.h"
#include "tests/persons/fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/analyse_in_tmux.h"

namespace {

namespace fs = std::filesystem;
using zor::testing::HaveTmux;
using zor::testing::TmuxSession;


std::string ReadFile(const fs::path& p) { return zor::testing::TempDir::ReadFile(p.string()); }
void WriteFile(const fs::path& p, const std::string& bytes) { zor::testing::TempDir::WriteFile(p.string(), bytes); }

// What the printout of ERGEBNIS.TXT is on the standard printer (no control
// sequences): every line after a margin of eight blanks, the emphasised lines
// letter-spaced, the bold marker dropped.
std::string StandardPrintout(const std::string& file) {
  std::string out;
  std::size_t start = 0;
  while (start < file.size()) {
    std::size_t end = file.find("\r\n", start);
    // A last line without CR LF is still taken, and it gets a line end in the printout.
    if (end == std::string::npos) end = file.size();
    std::string line = file.substr(start, end - start);
    if (!line.empty() && line[0] == '\x01') {
      std::string spaced;
      // The marker at index 0 is skipped and a blank follows each character, the last one
      // included: "\x01AB" becomes "A B ".
      for (std::size_t i = 1; i < line.size(); ++i) spaced += std::string(1, line[i]) + " ";
      line = spaced;
    }
    if (!line.empty() && line[0] == '\x02') line.erase(0, 1);
    // Empty lines get the margin too, so they print as eight blanks. The form feed at the end of a
    // footer stays in its line and passes through unchanged.
    out += "        " + line + "\r\n";
    start = end + 2;
  }
  return out;
}

class EvaluationInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    for (const char* f : {"analyse", "EXTINT.F", "EXTINT.I", "EXTINT.W", "ZOR_HELP.HIX"})
      ASSERT_TRUE(fs::exists(fs::path(ZOR_RUN_DIR) / f)) << f << " is not in " << ZOR_RUN_DIR;
    zor::persons::PersonRecord person;
    person.Name = "Berger";
    person.Vorname = "Klaus";
    person.BirthDay = 12;
    person.BirthMonth = 5;
    person.BirthYear = 1961;
    person.Male = true;
    person.PersonId = 1;
    WriteFile(run.Path() / "PROBAND.DAT", zor::persons::WritePersonRecord(person));
    // The standard printer on a printer file.
    zor::printer::ResetPrinterSettings();
    zor::printer::SetPrinterTarget("DRUCK.PRN");
    WriteFile(run.Path() / "PRINTER.OPT", zor::printer::PackPrinterSettings());
  }
  void WriteRun(const std::string& password) {
    zor::persons::ResultRecord r = zor::persons::testing::CompletedExtintRun(1);
    if (!password.empty()) r.Password = zor::testrun::StoredPasswordOf(password);
    WriteFile(run.Path() / "RESULTS.DAT", zor::persons::WriteResultRecord(r));
  }
  // From the start to the evaluation's choice list, and the run chosen.
  void ChooseTheRun(TmuxSession& t) {
    zor::testing::StartToMenu(t);
    t.Keys("M-t");
    ASSERT_TRUE(t.WaitFor(" Auswerten ")) << t.Screen();
    t.Type("a");
    ASSERT_TRUE(t.WaitFor("Berger Klaus            12.05.1993 14:07h Extraversion/Introversion")) << t.Screen();
    t.Keys("Enter");
  }
  zor::testing::FreshRunDir run{{"PRINTER.OPT", "ZOR.LOG", "ERGEBNIS.TXT", "DRUCK.PRN"}};
};

TEST_F(EvaluationInTmux, ViewerThenPrintedIntoThePrinterFile) {
  WriteRun("");
  TmuxSession t("./analyse", run.Path());
  ChooseTheRun(t);
  ASSERT_TRUE(t.WaitFor("Mit <ESC> oder <ENTER> Darstellung beenden. Danach kann der")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("A U S W E R T U N G   D E R")) << t.Screen();
  EXPECT_NE(t.Screen().find("Testergebnis im Bereich Extraversion/Introversion"), std::string::npos) << t.Screen();
  // Page by page to the first section.
  bool found = false;
  for (int i = 0; i < 8 && !found; ++i) {
    t.Keys("PageDown");
    found = t.WaitFor("Ergebnis im Teilbereich \"Aktivität\":");
  }
  ASSERT_TRUE(found) << t.Screen();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Möchten Sie den Text ausdrucken?")) << t.Screen();
  t.Type("j");
  ASSERT_TRUE(t.WaitFor("Der Text ist in der Datei ERGEBNIS.TXT gespeichert.")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("aufrufen oder ihn löschen. (Mehr Informationen mit <F1>)")) << t.Screen();
  t.Keys("Enter");
  zor::testing::ExitThroughTheMenu(t);
  const std::string file = ReadFile(run.Path() / "ERGEBNIS.TXT");
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(ReadFile(run.Path() / "DRUCK.PRN"), StandardPrintout(file));
}

// Under a file-size limit the report cannot be written: the program says so
// instead of being killed by SIGXFSZ with the terminal left raw.
TEST_F(EvaluationInTmux, AFileSizeLimitGivesTheWriteMessageNotADeath) {
  WriteRun("");
  TmuxSession t("sh -c 'ulimit -f 0; exec ./analyse'", run.Path());
  ChooseTheRun(t);
  ASSERT_TRUE(t.WaitFor("Fehler beim Schreiben der Datei ERGEBNIS.TXT")) << t.Screen();
  t.Keys("Enter");
  zor::testing::ExitThroughTheMenu(t);
}

TEST_F(EvaluationInTmux, NeinToPrintingStillGivesTheClosingNotice) {
  WriteRun("");
  TmuxSession t("./analyse", run.Path());
  ChooseTheRun(t);
  ASSERT_TRUE(t.WaitFor("Darstellung beenden")) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Möchten Sie den Text ausdrucken?")) << t.Screen();
  t.Type("n");
  ASSERT_TRUE(t.WaitFor("Der Text ist in der Datei ERGEBNIS.TXT gespeichert.")) << t.Screen();
  ASSERT_TRUE(t.WaitFor("Er bleibt vorhanden, bis Sie eine erneute Auswertung")) << t.Screen();
  t.Keys("Enter");
  zor::testing::ExitThroughTheMenu(t);
  EXPECT_TRUE(fs::exists(run.Path() / "ERGEBNIS.TXT"));
  EXPECT_FALSE(fs::exists(run.Path() / "DRUCK.PRN"));
}

TEST_F(EvaluationInTmux, AWrongPasswordLeavesThePreviousFile) {
  WriteRun("geheim");
  WriteFile(run.Path() / "ERGEBNIS.TXT", "vorige Auswertung\r\n");
  TmuxSession t("./analyse", run.Path());
  ChooseTheRun(t);
  ASSERT_TRUE(t.WaitFor("Der Test ist mit einem Paßwort geschützt")) << t.Screen();
  t.Type("falsch");
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Das eingegebene Paßwort war falsch.")) << t.Screen();
  t.Keys("Enter");
  zor::testing::ExitThroughTheMenu(t);
  EXPECT_EQ(ReadFile(run.Path() / "ERGEBNIS.TXT"), "vorige Auswertung\r\n");
}

}  // namespace
