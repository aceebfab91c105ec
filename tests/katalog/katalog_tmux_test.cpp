// katalog in a real terminal: the built program with the real KATALOG.DAT and
// HELP files, in a private copy of the build's run directory, under tmux.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using zor::testing::HaveTmux;
using zor::testing::RunDirCopy;
using zor::testing::TmuxSession;

bool HaveRunFiles(std::string& missing) {
  for (const char* file : {"katalog", "KATALOG.DAT", "HELP.HIX", "HELP.HLP"})
    if (!fs::exists(fs::path(ZOR_RUN_DIR) / file)) {
      missing = (fs::path(ZOR_RUN_DIR) / file).string();
      return false;
    }
  return true;
}

TEST(KatalogInTmux, BrowseHelpAndEnd) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  std::string missing;
  ASSERT_TRUE(HaveRunFiles(missing)) << missing << " is missing";
  const RunDirCopy run(ZOR_RUN_DIR);
  TmuxSession tmux("./katalog", run.Path());

  ASSERT_TRUE(tmux.WaitFor("Wählen Sie \"Katalog\" oder \"Ende\".")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find(" Katalog  Ende"), std::string::npos) << tmux.Screen();

  // Katalog → Psychologie & Esoterik → ZOR Persönlichkeitsanalyse
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor(" Psychologie & Esoterik ")) << tmux.Screen();
  tmux.Keys("p");
  ASSERT_TRUE(tmux.WaitFor(" Sternlauf Plus für Windows ")) << tmux.Screen();
  tmux.Keys("z");
  ASSERT_TRUE(tmux.WaitFor("Mit Cursortasten blättern und mit <ENTER> oder <ESC> verlassen.")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("╔═[■]"), std::string::npos) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find(" ZOR Persönlichkeitsanalyse "), std::string::npos) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("ZOR PERSÖNLICHKEITSANALYSE"), std::string::npos) << tmux.Screen();
  // The last lines of the block come into view at the end of the list.
  tmux.Keys("End");
  EXPECT_TRUE(tmux.WaitFor("eine Maus ist nicht erforderlich.")) << tmux.Screen();
  tmux.Keys("Escape");
  // back in the program names of the same class
  ASSERT_TRUE(tmux.WaitFor("Wählen Sie einen Programmnamen")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find(" Sternlauf Plus "), std::string::npos) << tmux.Screen();

  // F1: the help topic of the catalog and one of its references
  tmux.Keys("F1");
  ASSERT_TRUE(tmux.WaitFor(" Hilfe: Bedienung des Katalogs ")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitFor("Hilfestellung mit <ESC>")) << tmux.Screen();
  tmux.Keys("3");
  EXPECT_TRUE(tmux.WaitFor(" Hilfe: Den Katalog beenden ")) << tmux.Screen();
  tmux.Keys("Escape");
  EXPECT_TRUE(tmux.WaitFor(" Hilfe: ", false)) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitFor("Wählen Sie einen Programmnamen")) << tmux.Screen();

  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitFor("Wählen Sie \"Katalog\" oder \"Ende\".")) << tmux.Screen();
  tmux.Keys("M-e");
  ASSERT_TRUE(tmux.WaitFor(" Katalog beenden ")) << tmux.Screen();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitDead()) << tmux.Screen();
  EXPECT_EQ(tmux.ExitStatus(), 0);
  EXPECT_EQ(tmux.Screen().find("Katalog beenden"), std::string::npos) << tmux.Screen();
}

TEST(KatalogInTmux, MissingCatalogLeavesTheErrorReadable) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  std::string missing;
  ASSERT_TRUE(HaveRunFiles(missing)) << missing << " is missing";
  const RunDirCopy run(ZOR_RUN_DIR);
  fs::remove(run.Path() / "KATALOG.DAT");
  TmuxSession tmux("sh -c './katalog; echo Ende:$?; sleep 30'", run.Path());
  ASSERT_TRUE(tmux.WaitFor("Ende:")) << tmux.Screen();
  const std::string screen = tmux.Screen();
  EXPECT_NE(screen.find("*** FEHLER ***"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Datei KATALOG.DAT nicht gefunden."), std::string::npos) << screen;
  EXPECT_NE(screen.find("Ende:1"), std::string::npos) << screen;
}

}  // namespace
