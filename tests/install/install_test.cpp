// The programs as a user gets them installed: from an empty directory, with
// no data beside them, analyse finds its test files and help in the share
// directory of the prefix (also after the prefix was moved), katalog its
// catalog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/install/programs.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using zor::testing::HaveTmux;
using zor::testing::InstalledPrograms;
using zor::testing::RunShell;
using zor::testing::ShellQuote;
using zor::testing::TempDir;
using zor::testing::TmuxSession;

// A fresh empty directory, kept apart from the test's own.
fs::path EmptyDirectory(const fs::path& under, const char* name) {
  // An existing directory is accepted as it is, so the result is empty only if the name is unused
  // under the parent; each caller in a test passes a name of its own.
  const fs::path dir = under / name;
  fs::create_directories(dir);
  return dir;
}

// From an empty directory: F1 on the main menu shows the help, a new person
// is registered and the first question of EXTINT appears; katalog shows
// its catalog. Nothing of the data is in the directory, only what the
// program wrote.
void UseTheInstalledPrograms(const fs::path& bin, const fs::path& work) {
  {
    TmuxSession t(ShellQuote((bin / "analyse").string()) + " /T", work);
    ASSERT_TRUE(t.WaitFor("Bytes frei)")) << t.Screen();
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("Hauptmenüpunkt wählen.")) << t.Screen();
    t.Keys("F1");
    ASSERT_TRUE(t.WaitFor("Hilfe: Das Hauptmenü")) << t.Screen();
    t.Keys("Escape");
    t.Keys("M-t");
    ASSERT_TRUE(t.WaitFor("Durchführen")) << t.Screen();
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("Bitte geben Sie Ihren Namen")) << t.Screen();
    for (const char* v : {"Muster", "Erika", "1", "2", "1980", "w"}) {
      t.Type(v);
      t.Keys("Tab");
    }
    t.Keys("Escape");
    ASSERT_TRUE(t.WaitFor("Sie sind Frau Erika Muster.")) << t.Screen();
    t.Keys("j");
    ASSERT_TRUE(t.WaitFor("Guten Tag, Frau Muster")) << t.Screen();
    t.Keys("Space");
    ASSERT_TRUE(t.WaitFor("Hilfe: Einführung")) << t.Screen();
    t.Keys("Escape");
    ASSERT_TRUE(t.WaitFor("durch ein Paßwort schützen?")) << t.Screen();
    t.Keys("n");
    ASSERT_TRUE(t.WaitFor("Extraversion/Introversion")) << t.Screen();
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("Tagesablauf - es gibt kein Richtig oder Falsch")) << t.Screen();
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("Frage/Aussage Nummer 1:")) << t.Screen();
  }
  for (const char* data : {"EXTINT.F", "ZOR_HELP.HIX", "KATALOG.DAT"})
    EXPECT_FALSE(fs::exists(work / data)) << data << " was put into the working directory";
  EXPECT_TRUE(fs::exists(work / "PROBAND.DAT"));

  TmuxSession k(ShellQuote((bin / "katalog").string()), work);
  ASSERT_TRUE(k.WaitFor(" Katalog ")) << k.Screen();
  k.Keys("Enter");
  ASSERT_TRUE(k.WaitFor("Allgemeines")) << k.Screen();
  k.Keys("Enter");
  ASSERT_TRUE(k.WaitFor("Einführung")) << k.Screen();
  k.Keys("Enter");
  ASSERT_TRUE(k.WaitFor("Dieser Katalog stellt Ihnen")) << k.Screen();
}

TEST(Installed, FromAPrefixAndFromAMovedCopyOfIt) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  const fs::path prefix = dir.Path() / "prefix";
  ASSERT_EQ(std::system(("cmake --install " + ShellQuote(ZOR_BUILD_DIR) + " --prefix " +
                         ShellQuote(prefix.string()) + " > /dev/null").c_str()),
            0);
  for (const char* file : {"share/zor-analyse/EXTINT.F", "share/zor-analyse/EXTINT.W", "share/zor-analyse/ZOR_HELP.HLP",
                           "share/zor-analyse/KATALOG.DAT", "share/doc/zor-analyse/README.md",
                           "share/doc/zor-analyse/copyright", "share/doc/zor-analyse/changelog.gz"})
    EXPECT_TRUE(fs::exists(prefix / file)) << file;
  for (const std::string& program : InstalledPrograms())
    for (const std::string& file : {"bin/" + program, "share/man/de/man1/" + program + ".1.gz",
                                    "share/man/man1/" + program + ".1.gz"})
      EXPECT_TRUE(fs::exists(prefix / file)) << file;
  UseTheInstalledPrograms(prefix / "bin", EmptyDirectory(dir.Path(), "work"));

  const fs::path moved = dir.Path() / "elsewhere" / "zor";
  fs::create_directories(moved.parent_path());
  fs::rename(prefix, moved);
  UseTheInstalledPrograms(moved / "bin", EmptyDirectory(dir.Path(), "work2"));
}

}  // namespace
