// The printer dialogs of the built analyse in a real terminal: a private
// copy of the run directory under tmux; model and printer file are chosen,
// the program ends, and the next start has them again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/analyse_in_tmux.h"

namespace {

namespace fs = std::filesystem;
using zor::testing::HaveTmux;
using zor::testing::TmuxSession;
using zor::testing::ExitThroughTheMenu;
using zor::testing::kMenuStatus;
using zor::testing::StartToMenu;

// Reads in binary mode because the stored records contain control bytes. A file that cannot be
// opened gives an empty string, which the checks on the result turn into a failure.
std::string ReadAll(const fs::path& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[512];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
  }
  return bytes;
}

void ShowSettings(TmuxSession& t, const std::string& model, const std::string& target) {
  t.Keys("M-o");
  ASSERT_TRUE(t.WaitFor(" Einstellungen zeigen ")) << t.Screen();
  t.Type("e");
  ASSERT_TRUE(t.WaitFor("  Aktiver Druckertyp: " + model)) << t.Screen();
  EXPECT_NE(t.Screen().find("Druckerschnittstelle: " + target), std::string::npos) << t.Screen();
  t.Keys("Enter");
  // With false the wait is for the text to go away, so the next key does not meet a box that is
  // still open.
  ASSERT_TRUE(t.WaitFor("Aktiver Druckertyp:", false)) << t.Screen();
}

TEST(PrinterDialogsInTmux, ChosenModelAndPrinterFileOutliveTheProgram) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  for (const char* file : {"analyse", "ZOR_HELP.HIX", "ZOR_HELP.HLP"})
    ASSERT_TRUE(fs::exists(fs::path(ZOR_RUN_DIR) / file)) << file << " is not in " << ZOR_RUN_DIR;
  zor::testing::FreshRunDir run({"PRINTER.OPT"});
  {
    TmuxSession t("./analyse", run.Path());
    StartToMenu(t);
    ShowSettings(t, "Standarddrucker", "LPT1");

    // Druckertyp: Ja, then line 25 of the list
    t.Keys("M-o");
    ASSERT_TRUE(t.WaitFor(" Druckertyp ")) << t.Screen();
    t.Type("d");
    ASSERT_TRUE(t.WaitFor("Aktueller Drucker ist: Standarddrucker")) << t.Screen();
    t.Type("j");
    ASSERT_TRUE(t.WaitFor(" verfügbare Drucker: ")) << t.Screen();
    EXPECT_NE(t.Screen().find("Wählen Sie Ihren Druckertyp aus der Liste."), std::string::npos) << t.Screen();
    std::string down;
    for (int i = 0; i < 24; ++i) down += " Down";
    t.Keys(down);
    ASSERT_TRUE(t.WaitFor(" HP DESKJET ")) << t.Screen();
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("Aktueller Drucker wurde geändert in:")) << t.Screen();
    EXPECT_NE(t.Screen().find("HP DESKJET"), std::string::npos) << t.Screen();
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor(kMenuStatus)) << t.Screen();

    // Druckerport → Disk with a name typed in lower case: kept as typed
    t.Keys("M-o");
    ASSERT_TRUE(t.WaitFor(" Druckerport ")) << t.Screen();
    t.Type("p");
    ASSERT_TRUE(t.WaitFor(" Disk ")) << t.Screen();
    t.Type("d");
    ASSERT_TRUE(t.WaitFor("Geben Sie einen gültigen Dateinamen für die Druckerdatei ein:")) << t.Screen();
    t.Type("drücker.prn");
    ASSERT_TRUE(t.WaitFor("drücker.prn")) << t.Screen();
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("Neue Druckerdatei ist drücker.prn.")) << t.Screen();
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor(kMenuStatus)) << t.Screen();

    ShowSettings(t, "HP DESKJET", "drücker.prn");
    ExitThroughTheMenu(t);
  }
  const std::string opt = ReadAll(run.Path() / "PRINTER.OPT");
  ASSERT_EQ(opt.size(), 452u);
  EXPECT_EQ(opt.substr(0, 12), "\x0b" "dr\x81" "cker.prn");  // CP437 ü
  EXPECT_EQ(opt.substr(80, 11), "\x0aHP DESKJET");
  EXPECT_EQ(opt.substr(111, 3), "\x02\x1b" "E");               // InitSeq
  EXPECT_EQ(opt.substr(111 + 7 * 31, 6), "\x05\x1b&l8D");      // Spacing8
  EXPECT_EQ(opt.substr(111 + 10 * 31, 6), "\x05\x1b&l4D");     // Spacing4
  {
    TmuxSession t("./analyse", run.Path());
    StartToMenu(t);
    ShowSettings(t, "HP DESKJET", "drücker.prn");
    ExitThroughTheMenu(t);
  }
  EXPECT_EQ(ReadAll(run.Path() / "PRINTER.OPT"), opt);
}

}  // namespace
