// Whole runs of analyse on the headless backend: start, menus, help topics,
// the usage page and the way out.
#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analyse/common/fatal.h"
#include "analyse/common/log.h"
#include "analyse/common/settings.h"
#include "analyse/persons/records.h"
#include "analyse/shell/rom_check.h"
#include "analyse/shell/shell.h"
#include "analyse/shell/usage.h"
#include "analyse/testrun/questionnaire_files.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "tests/support/session.h"
#include "tests/support/temp_dir.h"

namespace zor::shell {
namespace {

using platform::headless::HeadlessBackend;

// Runs the program's main function in the test process with a scripted keyboard and inspects the
// screen, the log events and the files it leaves. Most scripts are built as ThroughAbout, the
// steps under test, then Exit, and are complete before RunAnalyse plays them; what has to be seen
// during the run is picked up by a Do step. The fixture supplies a working directory of its own
// for files with fixed names. The log recorder and the ROM checksum source are process-wide and
// have to be put back after use.
constexpr std::uint8_t kAltP = 25, kAltT = 20, kAltS = 31, kAltH = 35, kAltO = 24;
const char* const kStatus = "Mit <→>/<←> und <ENTER> oder mit der Maus einen Hauptmenüpunkt wählen.";
const char* const kAboutTitle = "PERSÖNLICHKEITSANALYSE   V1.01";

// args is taken by value, so the program gets writable strings. The name goes in front before the
// pointers are taken, because an insert moves the strings. argc includes the name but not the
// closing null pointer.
int RunAnalyse(HeadlessBackend& session, std::vector<std::string> args) {
  args.insert(args.begin(), "analyse");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return testing::RunSession(session, [&] { return AnalyseMain(static_cast<int>(args.size()), argv.data()); });
}

// The About box at start, its Okay, then Programm / Exit, the About box again and its Okay.
HeadlessBackend& ThroughAbout(HeadlessBackend& s) {
  // Ends by waiting for the status line, so the next key meets the main menu and not a box that is
  // still open.
  return s.ExpectText(kAboutTitle).ExpectText("Bytes frei)").Enter().ExpectRow(25, kStatus);
}
// Needs the main menu on the screen. The last Enter answers the second About box, after which the
// program ends.
HeadlessBackend& Exit(HeadlessBackend& s) {
  return s.Extended(kAltP).ExpectText("Exit - Programm beenden").Type("x").ExpectText(kAboutTitle).Enter();
}

class AnalyseSession : public ::testing::Test {
 protected:
  // A test may install its own checksum source; left in place, it would decide the outcome of
  // tests that run later in this process.
  void TearDown() override { SetRomChecksumSource(nullptr); }
  zor::testing::TempDir dir;
};

TEST_F(AnalyseSession, StartShowsAboutBoxThenMenuBarWithStatusLine) {
  HeadlessBackend session;
  // ExpectAt takes column and row, both counted from 1. These checks are queued before
  // ThroughAbout because its Enter closes the box they look at.
  session.ExpectAt(7, 4, "(")
      .ExpectRow(4, " Bytes frei)")
      .ExpectAt(25, 6, kAboutTitle)  // centred: (80 − 30) div 2
      .ExpectAt(10, 19, "Drücken Sie die <Eingabetaste> oder <O>     ")
      .ExpectAt(10, 20, "oder klicken Sie <OKAY> mit der Maus an.")
      .ExpectAt(5, 4, "╔")
      .ExpectAt(75, 22, "╝")
      // the menu bar is not drawn while the box waits
      .ExpectNoText(" Programm  Test");
  ThroughAbout(session)
      .ExpectRow(1, " Programm  Test  Statistik  Optionen  Hilfe ")
      .ExpectRow(25, kStatus)
      .ExpectNoText(kAboutTitle);
  Exit(session);
  EXPECT_EQ(RunAnalyse(session, {}), 0);
  EXPECT_TRUE(session.ScriptDone());
}

TEST_F(AnalyseSession, AboutBoxEndsWithTheLetterOAndShowsAFreeMemoryFigure) {
  HeadlessBackend session;
  std::string figure;
  // The row has to be read while the box stands; after the run the screen is cleared.
  session.ExpectText(kAboutTitle).Do([&] {
    const std::string row = session.Row(4);
    const auto open = row.find('(');
    const auto close = row.find(" Bytes frei)");
    // Takes what lies between the bracket and the word: "(123456 Bytes frei)" gives "123456". If
    // either part is missing, figure stays empty and the assertion after the run fails.
    if (open != std::string::npos && close != std::string::npos) figure = row.substr(open + 1, close - open - 1);
  });
  session.Type("o").ExpectRow(25, kStatus);
  Exit(session);
  EXPECT_EQ(RunAnalyse(session, {}), 0);
  ASSERT_FALSE(figure.empty());
  EXPECT_EQ(figure.find_first_not_of("0123456789"), std::string::npos) << figure;
  EXPECT_NE(figure[0], '0') << figure;  // never 0, no leading zeros
}

TEST_F(AnalyseSession, ShutdownShowsAboutAgainThenClearsTheScreen) {
  HeadlessBackend session;
  // The menu has to be gone before the box appears, hence the check for its Exit line.
  ThroughAbout(session).Extended(kAltP).Type("x").ExpectText(kAboutTitle).ExpectNoText("Exit - Programm").Enter();
  EXPECT_EQ(RunAnalyse(session, {}), 0);
  EXPECT_TRUE(session.ScriptDone());
  // cleared white on black, cursor back for the shell
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(session.Row(row), std::string(80, ' ')) << row;
    EXPECT_EQ(platform::ReadCell(1, row).attr, 0x0F);
  }
  EXPECT_TRUE(platform::CursorVisible());
  EXPECT_FALSE(session.MouseCursorVisible());
  // A run without an existing log file does not create one.
  EXPECT_FALSE(zor::testing::TempDir::Exists("ZOR.LOG"));
}

TEST_F(AnalyseSession, LogEventsOfARun) {
  std::vector<common::LoggedEvent> events;
  // The recorder keeps the address of a local vector, so it is taken out again once the run is
  // over. Events are seen here although the directory holds no log file.
  common::SetLogEventRecorder(&events);
  HeadlessBackend session;
  ThroughAbout(session)
      .Extended(kAltP)
      .Type("p")
      .ExpectText(kAboutTitle)
      .Enter()
      .ExpectRow(25, kStatus)
      .Extended(kAltP)
      .Type("w")
      .ExpectText("Hilfedatei ZOR_HELP.HIX nicht gefunden.")
      .Enter()
      .ExpectRow(25, kStatus)
      .Extended(kAltH)
      .Type("m")
      .ExpectText("Hilfedatei ZOR_HELP.HIX nicht gefunden.")
      .Enter()
      .ExpectRow(25, kStatus);
  Exit(session);
  EXPECT_EQ(RunAnalyse(session, {}), 0);
  common::SetLogEventRecorder(nullptr);
  // The About box appears three times but is logged once, for the menu command. Weitere Programme
  // logs its start and end even though the help file is missing, while the command from the help
  // menu leaves no entry.
  const std::vector<common::LoggedEvent> expected = {
      {std::string(60, '-'), 0},
      {"Start of program", 1},
      {"Function call: About program", 1},
      {"Function call: Programm|Weitere Programme", 1},
      {"Function call terminated: Programm|Weitere Programme", 1},
      {"Normal end of program", 1},
  };
  EXPECT_EQ(events, expected);
}

TEST_F(AnalyseSession, ShutdownLogsTheEndAfterTheLastAboutBox) {
  std::vector<common::LoggedEvent> events;
  common::SetLogEventRecorder(&events);
  std::size_t loggedAtLastAbout = 0;
  HeadlessBackend session;
  ThroughAbout(session)
      .Extended(kAltP)
      .Type("x")
      .ExpectText(kAboutTitle)
      .Do([&] { loggedAtLastAbout = events.size(); })
      .Enter();
  EXPECT_EQ(RunAnalyse(session, {}), 0);
  common::SetLogEventRecorder(nullptr);
  // Stops the test before events[2] is read if fewer entries were recorded.
  ASSERT_EQ(loggedAtLastAbout, 2u);  // separator and start only
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2], (common::LoggedEvent{"Normal end of program", 1}));
}

TEST_F(AnalyseSession, ExistingLogFileEndsUpHiddenOnly) {
  zor::testing::TempDir::WriteFile("ZOR.LOG", "x\r\n");
  // read-only and archive, as DOS or Samba would have left them
  static const char kAttributes[] = "0x21";
  // The size includes the closing zero byte of the text. Some file systems refuse user attributes,
  // and then there is nothing to test.
  if (setxattr("ZOR.LOG", "user.DOSATTRIB", kAttributes, sizeof kAttributes, 0) != 0)
    GTEST_SKIP() << "this file system keeps no extended attributes";
  // Makes sure the starting state is really in place: 0x21 is read-only (1) plus archive (0x20).
  // Otherwise the check after the run could pass for the wrong reason.
  ASSERT_EQ(platform::ReadDosAttributes("ZOR.LOG"), 0x21);
  HeadlessBackend session;
  Exit(ThroughAbout(session));
  EXPECT_EQ(RunAnalyse(session, {}), 0);
  // 2 is the hidden bit alone, so the run has replaced the old attributes and not added to them.
  EXPECT_EQ(platform::ReadDosAttributes("ZOR.LOG"), 2);
  EXPECT_EQ(zor::testing::TempDir::ReadFile("ZOR.LOG"), "x\r\n");
}

TEST_F(AnalyseSession, UsagePageLogsOnlyTheStart) {
  std::vector<common::LoggedEvent> events;
  common::SetLogEventRecorder(&events);
  HeadlessBackend session;
  // No keys are scripted, since the usage page waits for none. /T comes first to show that a valid
  // switch does not keep a later /? from taking effect.
  EXPECT_EQ(RunAnalyse(session, {"/T", "/?"}), 0);
  common::SetLogEventRecorder(nullptr);
  const std::vector<common::LoggedEvent> expected = {{std::string(60, '-'), 0}, {"Start of program", 1}};
  EXPECT_EQ(events, expected);
}

TEST_F(AnalyseSession, ExistingLogFileSurvivesTheRun) {
  zor::testing::TempDir::WriteFile("ZOR.LOG", "x\r\n");
  HeadlessBackend session;
  Exit(ThroughAbout(session));
  EXPECT_EQ(RunAnalyse(session, {}), 0);
  EXPECT_EQ(zor::testing::TempDir::ReadFile("ZOR.LOG"), "x\r\n");
}

TEST_F(AnalyseSession, ProgramminformationShowsTheAboutBoxAgain) {
  HeadlessBackend session;
  ThroughAbout(session)
      .Extended(kAltP)
      .Type("p")
      .ExpectText(kAboutTitle)
      .ExpectNoText("Programminformation")
      .Enter()
      .ExpectNoText(kAboutTitle)
      .ExpectRow(25, kStatus);
  Exit(session);
  EXPECT_EQ(RunAnalyse(session, {}), 0);
}

// A help file pair ZOR_HELP.HIX/.HLP with one topic per context: title
// "Thema <n>" and one text line.
void WriteHelpFiles(const std::vector<int>& contexts) {
  // Text records have 77 bytes, a length byte and up to 76 characters. Index records have 86
  // bytes: the context in bytes 0 and 1, the number of the title record in bytes 2 to 5, low byte
  // first, and the count of text records in byte 6.
  std::string hix, hlp;
  const auto line = [&](const std::string& text) {
    std::string rec(77, '\0');
    rec[0] = static_cast<char>(text.size());
    // Overwrites as many zero bytes as it puts in, so the record keeps its 77 bytes as long as the
    // text has at most 76.
    rec.replace(1, text.size(), text);
    hlp += rec;
  };
  for (const int context : contexts) {
    std::string rec(86, '\0');
    // Has to be computed before the topic's lines are added, while hlp still ends where the title
    // will begin. With two records per topic, the third topic gets number 4.
    const auto titleRecord = static_cast<std::uint32_t>(hlp.size() / 77);
    // Low byte first: 61000 is 0xEE48 and is stored as 0x48, 0xEE.
    rec[0] = static_cast<char>(context & 0xFF);
    rec[1] = static_cast<char>((context >> 8) & 0xFF);
    for (int b = 0; b < 4; ++b) rec[2 + b] = static_cast<char>((titleRecord >> (8 * b)) & 0xFF);
    rec[6] = 2;  // title and one line
    hix += rec;
    line("Thema " + std::to_string(context));
    line("Text zum Thema " + std::to_string(context));
  }
  zor::testing::TempDir::WriteFile("ZOR_HELP.HIX", hix);
  zor::testing::TempDir::WriteFile("ZOR_HELP.HLP", hlp);
}

TEST_F(AnalyseSession, HelpCommandsShowTheirTopics) {
  // Holds a topic for each command below, so a command that asks for the wrong context shows a
  // different number in the title.
  WriteHelpFiles({1, 10, 11, 100, 61000});
  const struct {
    std::uint8_t alt;
    char key;
    int context;
  } cases[] = {{kAltP, 'w', 61000}, {kAltH, 'm', 1}, {kAltH, 'b', 11}, {kAltH, 'h', 10}, {kAltH, 't', 100}};
  for (const auto& c : cases) {
    const std::string title = " Hilfe: Thema " + std::to_string(c.context) + " ";
    HeadlessBackend session;
    // The text to wait for depends on the menu, because a letter sent before the menu is open
    // would not reach its item.
    ThroughAbout(session)
        .Extended(c.alt)
        .ExpectText(c.alt == kAltP ? " Weitere Programme... " : " Die Menüpunkte ")
        .Key(static_cast<std::uint8_t>(c.key))
        .ExpectRow(2, title)
        .ExpectAt(3, 4, "Text zum Thema " + std::to_string(c.context))
        .Esc()
        .ExpectNoText(title)
        .ExpectRow(25, kStatus);
    Exit(session);
    EXPECT_EQ(RunAnalyse(session, {}), 0) << c.context;
  }
}

TEST_F(AnalyseSession, F1AtTheMenuShowsTopicOne) {
  // The neighbours 0 and 2 exist as well, so a context that is off by one would open a topic with
  // another title and fail the test.
  WriteHelpFiles({0, 1, 2});
  HeadlessBackend session;
  ThroughAbout(session).Extended(59).ExpectRow(2, " Hilfe: Thema 1 ").Esc().ExpectNoText("Thema 1");
  Exit(session);
  EXPECT_EQ(RunAnalyse(session, {}), 0);
}

TEST_F(AnalyseSession, MissingHelpFilesGiveTheViewersMessage) {
  // no help files here: the viewer names the base name the program set
  for (const char key : {'m', 'b', 'h', 't'}) {
    HeadlessBackend session;
    ThroughAbout(session)
        .Extended(kAltH)
        .Key(static_cast<std::uint8_t>(key))
        .ExpectText("Hilfedatei ZOR_HELP.HIX nicht gefunden.")
        .Enter()
        .ExpectNoText("Hilfedatei")
        .ExpectRow(25, kStatus);
    Exit(session);
    EXPECT_EQ(RunAnalyse(session, {}), 0) << key;
  }
}

TEST_F(AnalyseSession, DamagedHelpFilesGiveTheViewersMessages) {
  // each damage through Hilfe / Die Menüpunkte (topic 1), then once more with
  // F1, which must work the same after the first message
  const struct {
    const char* what;
    // Runs after WriteHelpFiles has written intact files. Topic 1 is the first index record, so
    // the fixed offsets used below fall into the topic that is asked for.
    std::function<void()> damage;
    std::vector<std::string> message;  // UTF-8
  } cases[] = {
      {"text file missing", [] { std::filesystem::remove("ZOR_HELP.HLP"); },
       {"Hilfedatei ZOR_HELP.HLP nicht gefunden.", "Hilfestellung kann nicht gegeben werden."}},
      {"index cut inside its first record",
       [] { zor::testing::TempDir::WriteFile("ZOR_HELP.HIX", zor::testing::TempDir::ReadFile("ZOR_HELP.HIX").substr(0, 50)); },
       {"Hilfedatei ZOR_HELP.HIX ist fehlerhaft.", "Hilfestellung kann nicht gegeben werden."}},
      {"title beyond the end of the text file",
       [] {
         std::string hix = zor::testing::TempDir::ReadFile("ZOR_HELP.HIX");
         // 0x7070 is record 28784, while the text file holds ten records, two for each of five
         // topics.
         hix[2] = '\x70';  // title record 0x7070 of topic 1
         hix[3] = '\x70';
         zor::testing::TempDir::WriteFile("ZOR_HELP.HIX", hix);
       },
       {"Hilfedatei ZOR_HELP.HLP ist fehlerhaft.", "Hilfestellung kann nicht gegeben werden."}},
      {"more lines than the text file holds",
       [] {
         std::string hix = zor::testing::TempDir::ReadFile("ZOR_HELP.HIX");
         // Asks for 30 records where ten exist. The viewer answers with the same message as for a
         // missing text file, and that wording is expected here.
         hix[6] = 30;
         zor::testing::TempDir::WriteFile("ZOR_HELP.HIX", hix);
       },
       {"Hilfedatei ZOR_HELP.HLP nicht gefunden.", "Hilfestellung kann nicht gegeben werden."}},
      {"cross-reference to a record that does not exist",
       [] {
         std::string hix = zor::testing::TempDir::ReadFile("ZOR_HELP.HIX");
         // WriteHelpFiles leaves these bytes zero, which means no cross-reference. One is
         // announced here and byte 34 is set to 64, far beyond the five index records.
         hix[7] = 1;
         hix[34] = '\x40';
         zor::testing::TempDir::WriteFile("ZOR_HELP.HIX", hix);
       },
       {"Hilfedatei ZOR_HELP.HIX ist fehlerhaft.", "Hilfestellung kann nicht gegeben werden."}},
      {"no topic for the context", [] { WriteHelpFiles({0, 2, 3}); },
       {"Für diesen Punkt ist keine Hilfe verfügbar."}},
      {"empty files", [] {
         // An empty index is not treated as damage; the context is simply not found, as in the
         // case before.
         zor::testing::TempDir::WriteFile("ZOR_HELP.HIX", "");
         zor::testing::TempDir::WriteFile("ZOR_HELP.HLP", "");
       },
       {"Für diesen Punkt ist keine Hilfe verfügbar."}},
  };
  for (const auto& c : cases) {
    // Restores both files for each case, because the previous damage changed or removed them.
    WriteHelpFiles({1, 10, 11, 100, 61000});
    c.damage();
    HeadlessBackend session;
    ThroughAbout(session).Extended(kAltH).ExpectText(" Die Menüpunkte ").Type("m");
    for (const std::string& line : c.message) session.ExpectText(line);
    // The message has to disappear without a help window opening behind it, and the main menu has
    // to be back before F1 is sent.
    session.Enter().ExpectNoText(c.message[0]).ExpectNoText(" Hilfe: ").ExpectRow(25, kStatus);
    // 59 is the extended code of F1. It asks for topic 1 as well, so the same message has to come
    // again.
    session.Extended(59);
    for (const std::string& line : c.message) session.ExpectText(line);
    session.Enter().ExpectNoText(c.message[0]).ExpectNoText(" Hilfe: ").ExpectRow(25, kStatus);
    Exit(session);
    EXPECT_EQ(RunAnalyse(session, {}), 0) << c.what;
    EXPECT_TRUE(session.ScriptDone()) << c.what;
  }
}

TEST_F(AnalyseSession, F1AtTheMenuOpensTheHelp) {
  HeadlessBackend session;
    // keys typed ahead of a box are flushed with it, so each key waits for its screen
  ThroughAbout(session)
      .Extended(59)
      .ExpectText("Hilfedatei ZOR_HELP.HIX nicht gefunden.")
      .Enter()
      .ExpectNoText("Hilfedatei")
      .Esc()
      .ExpectRow(25, kStatus);
  Exit(session);
  EXPECT_EQ(RunAnalyse(session, {}), 0);
}

TEST_F(AnalyseSession, EscInThePortSubmenuDoesNothing) {
  HeadlessBackend session;
  // One Esc takes away the port list and the menu it was opened from, which is why Druckertyp must
  // be gone too.
  ThroughAbout(session).Extended(kAltO).Type("p").ExpectText(" LPT1 ").Esc().ExpectNoText(" LPT1 ").ExpectNoText(
      "Druckertyp");
  Exit(session);
  EXPECT_EQ(RunAnalyse(session, {}), 0);
}

TEST_F(AnalyseSession, UsagePageForHelpSwitchesAndUnknownArguments) {
  // Switches are compared with case where Superuser is concerned, help wins over other switches,
  // and an unknown argument after a valid one still counts. The last two entries try bytes outside
  // ASCII and an argument far longer than a screen row.
  const std::vector<std::vector<std::string>> cases = {
      {"/?"}, {"?"}, {"/h"}, {"/H"}, {"/superuser"}, {"/x"}, {"/h", "/Superuser"}, {"/T", "--help"},
      {"\xff\x80"}, {std::string(5000, '/')},
  };
  for (const auto& args : cases) {
    HeadlessBackend session;
    // The argument is cut to ten characters in the message because one of them has 5000.
    EXPECT_EQ(RunAnalyse(session, args), 0) << args[0].substr(0, 10);
    EXPECT_EQ(session.LastWords(), UsageText());
    EXPECT_TRUE(session.Restored());
    EXPECT_TRUE(session.Row(1).starts_with("*** ZOR - Persönlichkeitsanalyse Version 1.01 ***")) << session.Row(1);
    // V1.01 stands in the About title but not on the usage page, which writes the version out, so
    // this shows that the box did not appear.
    EXPECT_EQ(session.ScreenText().find("V1.01"), std::string::npos);
    // The run must end before log or printer settings could be written.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  }
}

TEST_F(AnalyseSession, UsagePageTextAndLineFeeds) {
  // A line feed alone moves down one row and a CR LF moves to the start of the next. After the
  // title on row 1, two line feeds and a CR LF lead to row 4; one line feed and a CR LF lead from
  // there to row 6.
  const std::string expected =
      "*** ZOR - Persönlichkeitsanalyse Version 1.01 ***\n\n\r\n"
      "Mögliche Kommandozeilenparameter sind:\n\r\n"
      "/? oder /H   zeigt diese Seite\r\n"
      "/T           schaltet den Ton bei Testdurchführung aus\r\n";
  EXPECT_EQ(UsageText(), platform::Utf8ToCp437(expected));
  HeadlessBackend session;
  RunAnalyse(session, {"/?"});
  // the two line feeds leave two empty rows after the title, the single one one row
  EXPECT_EQ(session.Row(2), std::string(80, ' '));
  EXPECT_EQ(session.Row(3), std::string(80, ' '));
  EXPECT_TRUE(session.Row(4).starts_with("Mögliche Kommandozeilenparameter sind:")) << session.Row(4);
  EXPECT_EQ(session.Row(5), std::string(80, ' '));
  EXPECT_TRUE(session.Row(6).starts_with("/? oder /H   zeigt diese Seite")) << session.Row(6);
  EXPECT_TRUE(session.Row(7).starts_with("/T          ")) << session.Row(7);
  EXPECT_TRUE(platform::CursorVisible());
}

TEST_F(AnalyseSession, ToneSwitchesTurnTheToneOff) {
  for (const auto& args : std::vector<std::vector<std::string>>{{}, {"/T"}, {"/t"}, {"/T", "/t"}}) {
    HeadlessBackend session;
    bool soundOn = false;
    // The setting is read while the program is at its main menu, after the arguments have been
    // evaluated. soundOn starts as false, so the case without arguments also fails if this step is
    // not reached.
    ThroughAbout(session).Do([&] { soundOn = common::SoundOn; });
    Exit(session);
    EXPECT_EQ(RunAnalyse(session, args), 0);
    // The tone stays on just for the empty argument list; both spellings, alone or together, turn
    // it off.
    EXPECT_EQ(soundOn, args.empty());
  }
}

// These three stand in for the machine's ROM: a sum that fits, one that is off by one and so
// cannot fit, and no ROM to read. The cast lets 0xFFFF + 1 wrap to 0.
std::optional<std::uint16_t> MatchingRom() { return SuperuserChecksum(); }
std::optional<std::uint16_t> OtherRom() { return static_cast<std::uint16_t>(SuperuserChecksum() + 1); }
std::optional<std::uint16_t> NoRom() { return std::nullopt; }

TEST_F(AnalyseSession, SuperuserNeedsTheRomSum) {
  // With the wrong sum or none, the switch is treated like an unknown argument and leads to the
  // usage page.
  for (const auto source : {OtherRom, NoRom}) {
    SetRomChecksumSource(source);
    HeadlessBackend session;
    EXPECT_EQ(RunAnalyse(session, {"/Superuser"}), 0);
    EXPECT_EQ(session.LastWords(), UsageText());
  }
  // From here on the same switch is accepted, and the menu gains its two extra items.
  SetRomChecksumSource(MatchingRom);
  HeadlessBackend session;
  ThroughAbout(session)
      .Extended(kAltP)
      .ExpectText(" Superuser data ")
      .Type("s")  // closes the menu and does nothing else
      .ExpectNoText(" Superuser data ")
      .ExpectRow(25, kStatus)
      .Extended(kAltP)
      .Type("l")
      .ExpectNoText(" View logfile ")
      .ExpectRow(25, kStatus);
  Exit(session);
  EXPECT_EQ(RunAnalyse(session, {"/Superuser", "/T"}), 0);
  // Choosing View logfile must not create the file either.
  EXPECT_FALSE(zor::testing::TempDir::Exists("ZOR.LOG"));
}

TEST_F(AnalyseSession, WithoutSuperuserTheProgrammMenuHasThreeItems) {
  HeadlessBackend session;
  // The row of the lower left corner shows the number of items: one more would push it from row 6
  // to row 7.
  ThroughAbout(session).Extended(kAltP).ExpectAt(1, 6, "└").ExpectNoText("Superuser").Esc();
  Exit(session);
  EXPECT_EQ(RunAnalyse(session, {}), 0);
}

TEST_F(AnalyseSession, DurchfuehrenStartsTheTest) {
  // no one registered yet: the test begins with the form for a new person
  HeadlessBackend session;
  ThroughAbout(session)
      .Extended(kAltT)
      .ExpectText(" Durchführen ")
      .Type("d")
      .ExpectText("Bitte geben Sie Ihren Namen")
      .Stop();
  // The script stops inside the form, so the run returns the backend's own code and not the
  // program's exit code.
  EXPECT_EQ(RunAnalyse(session, {}), HeadlessBackend::kStopped);
}

// Test / Auswerten evaluates (analyse_evaluation_test.cpp).
TEST_F(AnalyseSession, StatistikAnzeigenAsksForThePerson) {
  // Nobody registered yet: the person choice says so, and the menu is back.
  HeadlessBackend session;
  // With an empty directory there is no PROBAND.DAT, which leads to the message and back to the
  // menu, not to an error.
  ThroughAbout(session)
      .Extended(kAltS)
      .ExpectText(" Anzeigen ")
      .Type("a")
      .ExpectText("Es ist noch keine Testperson verzeichnet.")
      .Enter()
      .ExpectNoText("Es ist noch keine Testperson")
      .ExpectRow(25, kStatus);
  Exit(session);
  EXPECT_EQ(RunAnalyse(session, {}), 0);
  EXPECT_TRUE(session.ScriptDone());
}

// The compiled test EXTINT beside the program and one registered person;
// false where the build's run directory has no EXTINT.
bool PrepareExtint(std::size_t questionBytes = std::string::npos) {
  const std::filesystem::path data = ZOR_RUN_DIR;
  if (!std::filesystem::exists(data / "EXTINT.F") || !std::filesystem::exists(data / "EXTINT.A")) return false;
  const std::string questions = zor::testing::TempDir::ReadFile((data / "EXTINT.F").string());
  // The default length keeps the whole file; a smaller one leaves a file that breaks off in the
  // middle of its records.
  zor::testing::TempDir::WriteFile("EXTINT.F", questions.substr(0, questionBytes));
  zor::testing::TempDir::WriteFile("EXTINT.A", zor::testing::TempDir::ReadFile((data / "EXTINT.A").string()));
  persons::PersonRecord person;
  person.Name = "Berger";
  person.Vorname = "Klaus";
  person.BirthDay = 12;
  person.BirthMonth = 5;
  person.BirthYear = 1961;
  person.Male = true;
  person.PersonId = 1;
  // With one registered person, Enter in the list of persons is enough to choose that person.
  zor::testing::TempDir::WriteFile("PROBAND.DAT", persons::WritePersonRecord(person));
  return true;
}

// Waits until question n is drawn to the end and reads its keys (keys typed
// earlier are dropped).
HeadlessBackend& QuestionReady(HeadlessBackend& s, int n) {
  const std::string head = "Frage/Aussage Nummer " + std::to_string(n) + ":";
  return s.Expect(
      [&s, head] {
        // The corner on row 25 shows that the frame is drawn to its end, and the visible mouse
        // cursor that the screen takes input. The number alone would appear too early.
        return s.Row(2).find(head) != std::string::npos && s.Row(25).starts_with("└") && s.MouseCursorVisible();
      },
      head);
}

// Test / Durchführen up to the choice of the registered person, no introduction.
HeadlessBackend& ChooseThePerson(HeadlessBackend& s) {
  // Works for a new run and for a resumed one, since the steps part after the question about the
  // introduction.
  return s.Extended(kAltT)
      .ExpectText(" Durchführen ")
      .Type("d")
      .ExpectText("Verzeichnete Testpersonen")
      .Enter()
      .ExpectText("Wollen Sie vor Testbeginn den Text")
      .Type("n");
}

TEST_F(AnalyseSession, FatalFileErrorOnTheQuestionScreenEndsAtOnce) {
  // the heading, question 1 and part of question 2: reading on after the
  // first answer fails while the question screen stands
  ASSERT_TRUE(PrepareExtint(2 * testrun::kQuestionRecordSize + 100))
      << "the compiled test EXTINT is not in " << ZOR_RUN_DIR;
  HeadlessBackend session;
  ChooseThePerson(ThroughAbout(session))
      .ExpectText("Möchten Sie den Test durch ein Paßwort schützen?")
      .Type("n")
      .ExpectText("Es steht kein abgebrochener Test zur Wiederaufnahme bereit.")
      .Enter()
      .ExpectText("Es folgen")
      .Enter();
  QuestionReady(session, 1).Type("1");
  EXPECT_EQ(RunAnalyse(session, {}), 1);
  EXPECT_TRUE(session.ScriptDone());
  EXPECT_TRUE(session.Restored());
  const std::string words = session.LastWords();
  EXPECT_EQ(words, common::FatalFileErrorText("Kann Datei EXTINT.F nicht lesen.")) << words;
  // the screen cleared white on black, the message from the top-left corner
  EXPECT_EQ(session.Row(2).substr(0, 32), "Ein Dateifehler ist aufgetreten:");
  EXPECT_TRUE(session.Row(4).starts_with("Kann Datei EXTINT.F nicht lesen.")) << session.Row(4);
  EXPECT_EQ(session.ScreenText().find("Frage/Aussage"), std::string::npos);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(platform::ReadCell(40, row).attr, 0x0F) << row;
  // no shutdown: no second About box, no settings saved
  EXPECT_EQ(session.ScreenText().find("V1.01"), std::string::npos);
  EXPECT_FALSE(zor::testing::TempDir::Exists("PRINTER.OPT"));
}
TEST_F(AnalyseSession, PasswordsNeverReachTheLog) {
  ASSERT_TRUE(PrepareExtint()) << "the compiled test EXTINT is not in " << ZOR_RUN_DIR;
  std::vector<common::LoggedEvent> events;
  common::SetLogEventRecorder(&events);
  HeadlessBackend session;
  // a new run with a password, interrupted at question 1
  ChooseThePerson(ThroughAbout(session))
      .ExpectText("Möchten Sie den Test durch ein Paßwort schützen?")
      .Type("j")
      .ExpectText("Geben Sie ein Paßwort ein")
      .Type("Geheimnis")
      .Enter()
      .ExpectText("Paßwort wurde vergeben.")
      .Enter()
      .ExpectText("Es steht kein abgebrochener Test zur Wiederaufnahme bereit.")
      .Enter()
      .ExpectText("Es folgen")
      .Enter();
  QuestionReady(session, 1)
      .Type("u")
      .ExpectText("Test wirklich unterbrechen?")
      .Type("j")
      .ExpectRow(25, kStatus);
  // resumed with a wrong password
  ChooseThePerson(session)
      .ExpectText("Sie haben bei der letzten Sitzung einen laufenden Test abgebrochen.")
      .Enter()
      .ExpectText("Der Test ist mit einem Paßwort geschützt")
      .Type("Falsch")
      .Enter()
      .ExpectText("Das eingegebene Paßwort war falsch.")
      .Enter()
      .ExpectRow(25, kStatus);
  Exit(session);
  EXPECT_EQ(RunAnalyse(session, {}), 0);
  common::SetLogEventRecorder(nullptr);
  const std::string name = platform::Utf8ToCp437(" Extraversion/Introversion ");
  const std::vector<common::LoggedEvent> expected = {
      {std::string(60, '-'), 0},
      {"Start of program", 1},
      {platform::Utf8ToCp437("Function call: Test|Durchführen"), 1},
      {"new test started: " + name, 0},
      {platform::Utf8ToCp437("Function call terminated: Test|Durchführen"), 1},
      {platform::Utf8ToCp437("Function call: Test|Durchführen"), 1},
      {"aborted test continued:" + name, 0},
      {"Wrong password entered", 1},
      {platform::Utf8ToCp437("Function call terminated: Test|Durchführen"), 1},
      {"Normal end of program", 1},
  };
  EXPECT_EQ(events, expected);
  for (const common::LoggedEvent& e : events)
    for (const char* secret : {"Geheim", "GEHEIM", "Falsch", "FALSCH"})
      EXPECT_EQ(e.text.find(secret), std::string::npos) << e.text;
}

TEST_F(AnalyseSession, PrinterSettingsAreSavedBeforeTheLastAboutBox) {
  HeadlessBackend session;
  // Both flags start with the opposite of what is expected, so a step that does not run makes the
  // test fail.
  bool savedAtStart = true, savedAtEnd = false;
  // Queued before ThroughAbout, whose Enter would close the first box.
  session.ExpectText(kAboutTitle).Do([&] { savedAtStart = zor::testing::TempDir::Exists("PRINTER.OPT"); });
  ThroughAbout(session)
      .Extended(kAltP)
      .Type("x")
      .ExpectText(kAboutTitle)
      .Do([&] { savedAtEnd = zor::testing::TempDir::Exists("PRINTER.OPT"); })
      .Enter();
  EXPECT_EQ(RunAnalyse(session, {}), 0);
  EXPECT_FALSE(savedAtStart);
  EXPECT_TRUE(savedAtEnd);
}

TEST_F(AnalyseSession, PortChoiceIsSavedAtShutdown) {
  HeadlessBackend session;
  // Choosing a port changes the setting in memory; the step after it shows that the file does not
  // exist yet while the program runs.
  ThroughAbout(session)
      .Extended(kAltO)
      .Type("p")
      .ExpectText(" LPT2 ")
      .Type("p")  // L_P_T2
      .ExpectNoText(" LPT2 ")
      .ExpectRow(25, kStatus)
      .Do([] { EXPECT_FALSE(zor::testing::TempDir::Exists("PRINTER.OPT")); });
  Exit(session);
  EXPECT_EQ(RunAnalyse(session, {}), 0);
  const std::string saved = zor::testing::TempDir::ReadFile("PRINTER.OPT");
  // The settings file has a fixed size, whatever port is chosen.
  EXPECT_EQ(saved.size(), 452u);
  EXPECT_NE(saved.find("LPT2"), std::string::npos);
}

TEST_F(AnalyseSession, PrinterSettingsAreLoadedAtStart) {
  // a first run stores COM1, a second one shows it under Einstellungen zeigen
  {
    // The block ends the first session before the second begins; the stored file in the shared
    // directory carries the choice over.
    HeadlessBackend session;
    ThroughAbout(session).Extended(kAltO).Type("p").ExpectText(" COM1 ").Type("c").ExpectNoText(" COM1 ");
    Exit(session);
    EXPECT_EQ(RunAnalyse(session, {}), 0);
  }
  HeadlessBackend session;
  // Enter closes the display, and the status line shows that the menu takes keys again before Exit
  // is sent.
  ThroughAbout(session).Extended(kAltO).ExpectText(" Einstellungen zeigen ").Type("e").ExpectText("COM1").Enter().ExpectRow(
      25, kStatus);
  Exit(session);
  EXPECT_EQ(RunAnalyse(session, {}), 0);
}

TEST_F(AnalyseSession, PrinterTypeChoiceRunsAndReturns) {
  HeadlessBackend session;
  // The letter n declines the change, so this covers the way into the dialogue and back with the
  // standard printer still set.
  ThroughAbout(session)
      .Extended(kAltO)
      .ExpectText(" Druckertyp ")
      .Type("d")
      .ExpectText("Aktueller Drucker ist: Standarddrucker")
      .Type("n")
      .ExpectNoText("Aktueller Drucker")
      .ExpectRow(25, kStatus);
  Exit(session);
  EXPECT_EQ(RunAnalyse(session, {}), 0);
}

// --- Ctrl+C and the untouched form -------------------------------------

HeadlessBackend& CtrlC(HeadlessBackend& s) { return s.Key(3, 46).ExpectText("Programm beenden?"); }

// Nein goes on where the program was (the menu bar, an open pull-down); Ja
// ends as Programm / Exit does: the About box, the settings saved.
TEST_F(AnalyseSession, CtrlCAsksWhetherToEndNeinGoesOnJaEndsAsExit) {
  HeadlessBackend session;
  CtrlC(ThroughAbout(session)).Type("n").ExpectNoText("Programm beenden?").ExpectRow(25, kStatus);
  session.Extended(kAltT).ExpectText(" Durchführen ");
  CtrlC(session).Type("n").ExpectNoText("Programm beenden?").ExpectText(" Durchführen ").Esc();
  bool savedBeforeTheAboutBox = false;
  CtrlC(session)
      .Type("j")
      .ExpectText(kAboutTitle)
      .Do([&] { savedBeforeTheAboutBox = zor::testing::TempDir::Exists("PRINTER.OPT"); })
      .Enter();
  EXPECT_EQ(RunAnalyse(session, {}), 0);
  EXPECT_TRUE(session.ScriptDone());
  EXPECT_TRUE(savedBeforeTheAboutBox);
  EXPECT_EQ(session.Row(12), std::string(80, ' ')) << "the screen is cleared as at Exit";
}

// The stored answers of the run, as the file holds them now.
std::string StoredAnswers() {
  persons::ResultRecord r;
  EXPECT_TRUE(persons::ReadResultRecord(zor::testing::TempDir::ReadFile("RESULTS.DAT"), r));
  return r.Answers;
}

// Journals of running tests in the data folder.
int JournalsLeft() {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.path().filename().string().starts_with(".RESULTS.DAT.journal-")) ++n;
  return n;
}

// Ctrl+C on question 1 while it is being changed: Nein and the new answer
// counts; Ja ends the program with the answer stored before.
TEST_F(AnalyseSession, CtrlCWhileAnAnswerIsChangedBothWays) {
  ASSERT_TRUE(PrepareExtint()) << "the compiled test EXTINT is not in " << ZOR_RUN_DIR;
  for (const bool endAtOnce : {true, false}) {
    std::filesystem::remove("RESULTS.DAT");
    HeadlessBackend session;
    std::string before;
    ChooseThePerson(ThroughAbout(session))
        .ExpectText("Möchten Sie den Test durch ein Paßwort schützen?")
        .Type("n")
        .ExpectText("Es steht kein abgebrochener Test zur Wiederaufnahme bereit.")
        .Enter()
        .ExpectText("Es folgen")
        .Enter();
    QuestionReady(session, 1).Type("1");
    QuestionReady(session, 2).Do([&] { before = StoredAnswers(); }).Type("a");
    session.ExpectText("Sie beantworten gerade die Frage Nummer 2.").Type("j");
    session.ExpectText("Bitte Fragenummer eingeben (1 bis 1):").Type("1\r");
    QuestionReady(session, 1).ExpectText("Alte Frage bearbeiten");
    if (endAtOnce) {
      CtrlC(session).Type("j").ExpectText(kAboutTitle).Enter();
    } else {
      CtrlC(session).Type("n").ExpectNoText("Programm beenden?");
      QuestionReady(session, 1).Type("2");
      QuestionReady(session, 2);
      CtrlC(session).Type("j").ExpectText(kAboutTitle).Enter();
    }
    EXPECT_EQ(RunAnalyse(session, {}), 0);
    EXPECT_TRUE(session.ScriptDone());
    EXPECT_EQ(JournalsLeft(), 0) << "the run is folded into RESULTS.DAT at the end";
    const std::string after = StoredAnswers();
    ASSERT_FALSE(before.empty());
    if (endAtOnce) {
      EXPECT_EQ(after, before) << "the old answer stays";
    } else {
      EXPECT_NE(after[0], before[0]) << "the new answer counts";
      EXPECT_EQ(after.substr(1), before.substr(1));
    }
  }
}

// Esc on the form of a new person before anything was typed: back to the
// menu as from the person list, no identifier used, nothing stored.
TEST_F(AnalyseSession, EscOnTheEmptyNewPersonFormStoresNothing) {
  ASSERT_TRUE(PrepareExtint()) << "the compiled test EXTINT is not in " << ZOR_RUN_DIR;
  std::filesystem::remove("PROBAND.DAT");
  HeadlessBackend session;
  ThroughAbout(session)
      .Extended(kAltT)
      .ExpectText(" Durchführen ")
      .Type("d")
      .ExpectText("Geburtsmonat: ")
      .Esc()
      .ExpectNoText("Geburtsmonat: ")
      .ExpectRow(25, kStatus);
  Exit(session);
  EXPECT_EQ(RunAnalyse(session, {}), 0);
  EXPECT_TRUE(session.ScriptDone());
  for (const char* file : {"PROBAND.DAT", "IDNUMBER.CNT", "RESULTS.DAT"})
    EXPECT_FALSE(zor::testing::TempDir::Exists(file)) << file;
}

}  // namespace
}  // namespace zor::shell
