// The built analyse under tmux, in a private copy of the build's run
// directory: the steps every real-terminal session of it shares — the About
// box to the main menu, the test command, the way out — and reading rows of
// the captured screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>

#include "tests/support/tmux_session.h"

namespace zor::testing {

inline constexpr const char* kAboutTitle = "PERSÖNLICHKEITSANALYSE   V1.01";
inline constexpr const char* kMenuStatus = "Mit <→>/<←> und <ENTER> oder mit der Maus einen Hauptmenüpunkt wählen.";

// Row n (1-based) of a captured screen, as captured (without trailing blanks).
inline std::string Row(const std::string& screen, int n) {
  std::istringstream in(screen);
  std::string line;
  for (int i = 1; std::getline(in, line); ++i)
    if (i == n) return line;
  return {};
}

// A copy of the run directory without what an earlier run may have left there.
class FreshRunDir : public RunDirCopy {
 public:
  explicit FreshRunDir(std::initializer_list<const char*> leftovers = {"PRINTER.OPT", "ZOR.LOG", "PROBAND.DAT",
                                                                      "RESULTS.DAT", "ERGEBNIS.TXT"})
      : RunDirCopy(ZOR_RUN_DIR) {
    for (const char* name : leftovers) std::filesystem::remove(Path() / name);
  }
};

// The About box (with its memory figures) closed: the main menu waits.
inline void StartToMenu(TmuxSession& t) {
  ASSERT_TRUE(t.WaitFor(kAboutTitle)) << t.Screen();
  ASSERT_TRUE(t.WaitFor("Bytes frei)")) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor(kMenuStatus)) << t.Screen();
}

// Test / Durchführen from the main menu.
inline void OpenTestCommand(TmuxSession& t) {
  t.Keys("M-t");
  ASSERT_TRUE(t.WaitFor("Durchführen")) << t.Screen();
  t.Keys("Enter");
}

// Programm / Exit from the main menu, the About box once more and its Okay:
// the program ends with 0.
inline void ExitThroughTheMenu(TmuxSession& t) {
  ASSERT_TRUE(t.WaitFor(kMenuStatus)) << t.Screen();
  t.Keys("M-p");
  ASSERT_TRUE(t.WaitFor("Exit - Programm beenden")) << t.Screen();
  t.Type("x");
  ASSERT_TRUE(t.WaitFor(kAboutTitle)) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitDead()) << t.Screen();
  EXPECT_EQ(t.ExitStatus(), 0);
}

}  // namespace zor::testing
