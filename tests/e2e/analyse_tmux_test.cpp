// analyse in a real terminal: the built program in a private copy of the
// build's run directory under tmux, driven with send-keys and read back with
// capture-pane.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/analyse_in_tmux.h"

namespace {

namespace fs = std::filesystem;
using zor::testing::HaveTmux;
using zor::testing::RunDirCopy;
using zor::testing::RunShell;
using zor::testing::ShellQuote;
using zor::testing::TmuxSession;
using zor::testing::ExitThroughTheMenu;
using zor::testing::kAboutTitle;
using zor::testing::kMenuStatus;
using zor::testing::Row;
const char* const kHelpStatus = "Hilfestellung mit <ESC> oder Anklicken des Schließfeldes beenden.";

// The text of a row from column `column` on (1-based, counted in characters).
std::string From(const std::string& row, int column) {
  std::size_t i = 0;
  for (int c = 1; c < column && i < row.size(); ++c) {
    ++i;
    while (i < row.size() && (static_cast<unsigned char>(row[i]) & 0xC0) == 0x80) ++i;
  }
  return row.substr(i);
}

// The build puts these into the run directory; one that is missing is a fault.
::testing::AssertionResult InRunDir(const std::vector<const char*>& files) {
  for (const char* file : files)
    if (!fs::exists(fs::path(ZOR_RUN_DIR) / file))
      return ::testing::AssertionFailure() << ZOR_RUN_DIR << "/" << file << " is missing";
  return ::testing::AssertionSuccess();
}

class AnalyseInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(InRunDir({"analyse", "ZOR_HELP.HIX", "ZOR_HELP.HLP"}));
  }
  // a fresh start: no settings or log of an earlier run
  zor::testing::FreshRunDir run{{"PRINTER.OPT", "ZOR.LOG"}};
};

TEST_F(AnalyseInTmux, MenusHelpAndExit) {
  TmuxSession t("./analyse", run.Path());
  ASSERT_TRUE(t.WaitFor(kAboutTitle)) << t.Screen();
  ASSERT_TRUE(t.WaitFor("Bytes frei)")) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor(kMenuStatus)) << t.Screen();
  EXPECT_TRUE(Row(t.Screen(), 1).starts_with(" Programm  Test  Statistik  Optionen  Hilfe")) << t.Screen();

  // each pull-down under its title, items in their order
  const struct {
    const char* alt;
    int column;
    std::vector<const char*> items;
  } pulldowns[] = {
      {"M-p", 1, {" Programminformation ", " Exit - Programm beenden ", " Weitere Programme... "}},
      {"M-t", 11, {" Durchführen ", " Auswerten "}},
      {"M-s", 17, {" Anzeigen "}},
      {"M-o", 28, {" Druckertyp ", " Druckerport ", " Einstellungen zeigen "}},
      {"M-h", 38, {" Die Menüpunkte ", " Bedienung der Oberfläche ", " Das Hilfesystem ", " Die Testdurchführung "}},
  };
  for (const auto& p : pulldowns) {
    t.Keys(p.alt);
    ASSERT_TRUE(t.WaitFor(p.items.back())) << p.alt << "\n" << t.Screen();
    const std::string screen = t.Screen();
    EXPECT_TRUE(From(Row(screen, 2), p.column).starts_with("┌─[■]─")) << p.alt << "\n" << screen;
    for (std::size_t k = 0; k < p.items.size(); ++k)
      EXPECT_TRUE(From(Row(screen, 3 + static_cast<int>(k)), p.column + 1).starts_with(p.items[k]))
          << p.alt << " " << p.items[k] << "\n" << screen;
    EXPECT_TRUE(From(Row(screen, 3 + static_cast<int>(p.items.size())), p.column).starts_with("└─"))
        << p.alt << "\n" << screen;
    t.Keys("Escape");
    ASSERT_TRUE(t.WaitFor(p.items.back(), false)) << p.alt << "\n" << t.Screen();
  }

  // the port submenu beside Optionen; Esc there closes both menus
  t.Keys("M-o");
  ASSERT_TRUE(t.WaitFor(" Druckerport ")) << t.Screen();
  t.Type("p");
  ASSERT_TRUE(t.WaitFor(" Disk ")) << t.Screen();
  EXPECT_TRUE(From(Row(t.Screen(), 6), 31).starts_with(" LPT1 ")) << t.Screen();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor(" Druckertyp ", false)) << t.Screen();
  EXPECT_EQ(t.Screen().find(" LPT1 "), std::string::npos) << t.Screen();

  // F1 at the menu: the main menu's topic, a cross-reference followed by its digit
  t.Keys("F1");
  ASSERT_TRUE(t.WaitFor(" Hilfe: Das Hauptmenü ")) << t.Screen();
  EXPECT_NE(t.Screen().find(kHelpStatus), std::string::npos) << t.Screen();
  t.Type("7");
  ASSERT_TRUE(t.WaitFor(" Hilfe: Einführung in die Testdurchführung ")) << t.Screen();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor(" Hilfe: ", false)) << t.Screen();
  ASSERT_TRUE(t.WaitFor(kMenuStatus)) << t.Screen();

  // every item of the Hilfe menu, and Programm / Weitere Programme
  const struct {
    const char* alt;
    const char* key;
    const char* title;
  } topics[] = {
      {"M-h", "m", " Hilfe: Das Hauptmenü "},
      {"M-h", "b", " Hilfe: Bedienung der Oberfläche "},
      {"M-h", "h", " Hilfe: Das Hilfesystem "},
      {"M-h", "t", " Hilfe: Einführung in die Testdurchführung "},
      {"M-p", "w", " Hilfe: Weitere Programme "},
  };
  for (const auto& topic : topics) {
    t.Keys(topic.alt);
    ASSERT_TRUE(t.WaitFor("─[■]─")) << topic.title << "\n" << t.Screen();
    t.Type(topic.key);
    ASSERT_TRUE(t.WaitFor(topic.title)) << t.Screen();
    EXPECT_TRUE(Row(t.Screen(), 2).starts_with("┌─[■]")) << t.Screen();
    EXPECT_NE(t.Screen().find("Querverweis"), std::string::npos) << t.Screen();
    t.Keys("Escape");
    ASSERT_TRUE(t.WaitFor(topic.title, false)) << t.Screen();
    ASSERT_TRUE(t.WaitFor(kMenuStatus)) << t.Screen();
  }

  // Programminformation: the About box once more
  t.Keys("M-p");
  ASSERT_TRUE(t.WaitFor(" Programminformation ")) << t.Screen();
  t.Type("p");
  ASSERT_TRUE(t.WaitFor(kAboutTitle)) << t.Screen();
  t.Type("o");
  ASSERT_TRUE(t.WaitFor(kAboutTitle, false)) << t.Screen();

  // Exit: the About box again, then the terminal as it was
  ExitThroughTheMenu(t);
  EXPECT_EQ(t.Screen().find("PERSÖNLICHKEITSANALYSE"), std::string::npos) << t.Screen();
  EXPECT_EQ(t.Screen().find("Programm"), std::string::npos) << t.Screen();
  // the settings are saved in the copy; no log is left behind
  EXPECT_EQ(fs::file_size(run.Path() / "PRINTER.OPT"), 452u);
  EXPECT_FALSE(fs::exists(run.Path() / "ZOR.LOG"));
}

// A program that ends at once could end before the pane is told to stay:
// it starts only once the file "go" exists in the directory.
std::string OnGo(const std::string& command) {
  return "sh -c " + ShellQuote("while [ ! -e go ]; do sleep 0.05; done; exec " + command);
}
void Go(const fs::path& dir) { RunShell("touch " + ShellQuote((dir / "go").string())); }

// The page as it stands on the terminal after the program has ended: from
// the first line of the pane (the notice of the dead pane may have scrolled
// it into the history).
void ExpectUsagePage(TmuxSession& t, const std::string& what) {
  ASSERT_TRUE(t.WaitDead()) << what << "\n" << t.Screen();
  EXPECT_EQ(t.ExitStatus(), 0) << what;
  const std::string screen = t.Cmd("capture-pane -p -S - -t t");
  const std::vector<std::string> page = {
      "*** ZOR - Persönlichkeitsanalyse Version 1.01 ***",
      "",
      "",
      "Mögliche Kommandozeilenparameter sind:",
      "",
      "/? oder /H   zeigt diese Seite",
      "/T           schaltet den Ton bei Testdurchführung aus",
  };
  for (std::size_t k = 0; k < page.size(); ++k)
    EXPECT_EQ(Row(screen, 1 + static_cast<int>(k)), page[k]) << what << "\n" << screen;
  EXPECT_EQ(screen.find(kAboutTitle), std::string::npos) << what;
}

TEST_F(AnalyseInTmux, UsagePageStaysReadable) {
  const std::string strange = "\xff\xfe\x80";  // no UTF-8 at all
  const struct {
    std::string command;
    std::string what;
  } cases[] = {
      {"./analyse /?", "/?"},
      {"./analyse /T /superuser", "/superuser"},
      {"./analyse /T " + ShellQuote(strange), "bytes that are no UTF-8"},
      // a long argument list (some hundred kilobytes) that ends in an unknown argument
      {"./analyse $(yes /t | head -n 100000) /x", "100000 × /t, then /x"},
  };
  for (const auto& c : cases) {
    fs::remove(run.Path() / "go");
    TmuxSession t(OnGo(c.command), run.Path());
    Go(run.Path());
    ExpectUsagePage(t, c.what);
  }
  EXPECT_FALSE(fs::exists(run.Path() / "PRINTER.OPT"));
}

// The usage page is plain text on the normal screen: no alternate screen,
// no mouse reporting, no question to the terminal — not one escape sequence.
// A terminal that cannot position the cursor gets a German line and exit
// code 1 instead of a screen it cannot show.
TEST_F(AnalyseInTmux, UsagePageAndDumbTerminalNeedNoSetUp) {
  const std::string dir = ShellQuote(run.Path().string());
  const std::string usage = RunShell("cd " + dir + " && TERM=xterm-256color script -q -c './analyse /?' /dev/null");
  EXPECT_NE(usage.find("Kommandozeilenparameter"), std::string::npos) << usage;
  EXPECT_EQ(usage.find('\x1b'), std::string::npos) << "escape sequences in the usage page";
  for (const char* term : {"TERM=dumb", "-u TERM"}) {
    const std::string out = RunShell("cd " + dir + " && env " + term +
                                     " script -q -e -c './analyse /T' /dev/null; echo \"rc=$?\"");
    EXPECT_NE(out.find("kann keine ganze Bildschirmseite zeigen"), std::string::npos) << term << "\n" << out;
    EXPECT_NE(out.find("rc=1"), std::string::npos) << term << "\n" << out;
    EXPECT_EQ(out.find("\x1b[?1049h"), std::string::npos) << term;
  }
}

TEST_F(AnalyseInTmux, LongListOfKnownArgumentsStarts) {
  TmuxSession t("./analyse $(yes /t | head -n 100000) /T", run.Path());
  ASSERT_TRUE(t.WaitFor(kAboutTitle)) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor(kMenuStatus)) << t.Screen();
  ExitThroughTheMenu(t);
}

TEST(AnalyseWithoutTerminal, UsagePageIsPlainText) {
  ASSERT_TRUE(InRunDir({"analyse"}));
  RunDirCopy run(ZOR_RUN_DIR);
  // piped, the page needs no screen: the same lines, in UTF-8 with LF line ends
  const std::string out = RunShell("cd " + ShellQuote(run.Path().string()) + " && ./analyse /H </dev/null | cat");
  EXPECT_EQ(out,
            "*** ZOR - Persönlichkeitsanalyse Version 1.01 ***\n\n\n"
            "Mögliche Kommandozeilenparameter sind:\n\n"
            "/? oder /H   zeigt diese Seite\n"
            "/T           schaltet den Ton bei Testdurchführung aus\n");
  // anything but the usage page still needs a terminal
  const std::string refused = RunShell("cd " + ShellQuote(run.Path().string()) + " && ./analyse /T </dev/null 2>&1 | cat");
  EXPECT_NE(refused.find("Terminal"), std::string::npos) << refused;
}

// Ctrl+Z in a shell with job control: the shell's screen and modes while
// stopped, the program's screen again after fg, and its keys act at once.
TEST(AnalyseInAJobShell, CtrlZGivesTheTerminalBackAndFgTakesItAgain) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  zor::testing::FreshRunDir run;
  TmuxSession t("env PS1='$ ' sh", run.Path());
  ASSERT_TRUE(t.WaitFor("$")) << t.Screen();
  t.Type("s=$(stty -g); ./analyse");
  t.Keys("Enter");
  zor::testing::StartToMenu(t);
  t.Keys("C-z");
  ASSERT_TRUE(t.WaitFor("Stopped")) << t.Screen();
  EXPECT_EQ(t.Screen().find(kMenuStatus), std::string::npos) << "the menu is still shown\n" << t.Screen();
  t.Type("[ \"$(stty -g)\" = \"$s\" ] && echo SAME$((6*7))");
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("SAME42")) << "the shell's modes are not back\n" << t.Screen();
  t.Type("fg; echo rc=$?");
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor(kMenuStatus)) << t.Screen();
  t.Keys("M-p");
  ASSERT_TRUE(t.WaitFor("Exit - Programm beenden")) << t.Screen();
  t.Type("x");
  ASSERT_TRUE(t.WaitFor(kAboutTitle)) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("rc=0")) << t.Screen();
}

}  // namespace
