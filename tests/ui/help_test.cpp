/*
 * Runs the help viewer on small file pairs and checks the screen while scripted keys and clicks
 * move through it. A test creates its TempDir first, because the help files are written and opened
 * by relative names, then queues the script and hands over to RunHelp, which starts the viewer and
 * checks that the screen behind it is restored. HelpFileBase is shared by the tests, so whoever
 * changes it sets it back to HELP. Damaged files are built from raw records and must end in a
 * message.
 */
#include <sys/stat.h>
#include <filesystem>
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/temp_dir.h"
#include "tests/ui/help_files.h"
#include "tests/ui/ui_test_util.h"
#include "ui/help.h"
#include "ui/key_queue.h"

namespace zor::ui {
namespace {

using namespace testing;
using zor::testing::TempDir;

std::vector<std::string> Numbered(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("Zeile " + std::to_string(i));
  return lines;
}

// Topics: index 0 context 5, index 1 context 0 (refers to 0 and 2), index 2 context 7.
std::vector<HelpTopic> Sample() {
  // References are positions in the index, not contexts. Tasten and Übersicht refer to each other,
  // so tests can go round; Frühere Seite has no references and is a dead end.
  return {
      {5, "Frühere Seite", {"Vom Anfang der Datei."}, {}},
      {0, "Übersicht", {"Wählen Sie mit den Ziffern.", "Zweite Zeile"}, {0, 2}},
      {7, "Tasten", {"Esc beendet."}, {1}},
  };
}

// A negative context pushes nothing, so the viewer starts with no context set. After ShowHelp the
// status line and a background row of shade characters must be back, which catches a window or
// message left on the screen.
void RunHelp(HeadlessBackend& s, int context, const std::string& base = "TESTHELP") {
  RunUi(s, [&] {
    HelpFileBase = base;
    PushStatusLine("Status davor");
    if (context >= 0) PushHelpContext(context);
    ShowHelp();
    if (context >= 0) PopHelpContext();
    EXPECT_NE(RowText(25).find("Status davor"), std::string::npos);
    EXPECT_EQ(RowText(12), platform::Cp437ToUtf8(std::string(80, '\xB0')));
    PopStatusLine();
  });
  // Put back because the variable outlives the test.
  HelpFileBase = "HELP";
}

// With no context pushed, the topic with context 0 opens, although it is second in the index. Two
// text lines fill rows 4 and 5, row 6 stays free, and the heading and references follow from row
// 7. The title is 18 characters wide, so centred it starts at 40 - 9 = 31.
TEST(Help, WithoutContextShowsTopicZeroWithItsReferences) {
  TempDir dir;
  WriteHelpFiles("TESTHELP", Sample());
  HeadlessBackend s;
  s.ExpectAt(1, 2, "┌─[■]")
      .ExpectRow(2, " Hilfe: Übersicht ")
      .ExpectAt(40 - 18 / 2, 2, " Hilfe: Übersicht ")
      .ExpectAt(3, 4, "Wählen Sie mit den Ziffern.")
      .ExpectAt(3, 5, "Zweite Zeile")
      .ExpectAt(3, 7, "Querverweise:")
      .ExpectAttr(3, 7, A(4, 3))
      .ExpectAt(4, 8, "1")
      .ExpectAttr(4, 8, A(4, 3))
      .ExpectAt(6, 8, "- Frühere Seite")
      .ExpectAttr(6, 8, A(0, 3))
      .ExpectAt(4, 9, "2 - Tasten")
      .ExpectRow(25, "Hilfestellung mit <ESC> oder Anklicken des Schließfeldes beenden.")
      .Esc();
  RunHelp(s, -1);
}

// One reference gives the singular heading. Digit 1 leads from Tasten to index 1, and there digit
// 1 leads to index 0, which lies earlier in both files, so the viewer has to go backwards in them.
TEST(Help, ReferenceToAnEarlierTopicAndBackByDigit) {
  TempDir dir;
  WriteHelpFiles("TESTHELP", Sample());
  HeadlessBackend s;
  s.ExpectText("Hilfe: Tasten").ExpectAt(3, 6, "Querverweis:").Type("1")
      .ExpectText("Hilfe: Übersicht").Type("1")
      .ExpectText("Hilfe: Frühere Seite").ExpectAt(3, 4, "Vom Anfang der Datei.")
      .Type("1")  // no references here: ignored
      .Esc();
  RunHelp(s, 7);
}

// Column 30 lies right of the text "2 - Tasten", so the whole row counts as the reference.
// Click(20, 2) hits the frame row outside the close box, whose ■ stands at column 4.
TEST(Help, ClickOnAReferenceFollowsItAndOnTheCloseBoxEnds) {
  TempDir dir;
  WriteHelpFiles("TESTHELP", Sample());
  HeadlessBackend s;
  s.ExpectText("Hilfe: Übersicht").Click(30, 9).ExpectText("Hilfe: Tasten").Click(20, 2)
      .Click(4, 2);
  RunHelp(s, 0);
}

TEST(Help, ContextWithoutTopicShowsTheMessageAndEnds) {
  TempDir dir;
  WriteHelpFiles("TESTHELP", Sample());
  HeadlessBackend s;
  s.ExpectRow(13, "Für diesen Punkt ist keine Hilfe verfügbar.").Enter();
  RunHelp(s, 42);
}

// Rows 4 to 23 hold twenty lines and row 24 the bottom frame. The blank after "Zeile 1" tells it
// from "Zeile 10".
TEST(Help, LongTopicShowsTitleAndTwentyLines) {
  TempDir dir;
  WriteHelpFiles("TESTHELP", {{0, "Lang", Numbered(24), {}}});
  HeadlessBackend s;
  s.ExpectAt(3, 4, "Zeile 1 ").ExpectAt(3, 23, "Zeile 20").ExpectNoText("Zeile 21").ExpectAt(1, 24, "└").Esc();
  RunHelp(s, 0);
}

TEST(Help, TwelveReferencesShowAndAcceptOnlyNine) {
  TempDir dir;
  std::vector<HelpTopic> topics = {{0, "Viele", {"x"}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}};
  // Viele takes index 0, so Thema i lands at index i and reference number, digit and title agree.
  for (int i = 1; i <= 12; ++i) topics.push_back({100 + i, "Thema " + std::to_string(i), {"Text"}, {}});
  // The reference count byte says 12; only nine record numbers fit the record.
  WriteHelpFiles("TESTHELP", topics);
  HeadlessBackend s;
  s.ExpectAt(3, 6, "Querverweise:").ExpectAt(4, 7, "1 - Thema 1").ExpectAt(4, 15, "9 - Thema 9").ExpectNoText("Thema 10").Type("9").ExpectText("Hilfe: Thema 9").Esc();
  RunHelp(s, 0);
}

// write is a function and not ready-made data because the files have to be created inside the
// TempDir of their own case. line1 is the first line of the expected message.
struct BrokenCase {
  const char* name;
  std::function<void()> write;
  const char* line1;
};

TEST(HelpFiles, MissingOrDamagedFilesGiveTheirMessage) {
  const std::vector<BrokenCase> cases = {
      {"no index file", [] { TempDir::WriteFile("TESTHELP.HLP", LineRecordBytes("x")); },
       "Hilfedatei TESTHELP.HIX nicht gefunden."},
      {"no text file", [] { TempDir::WriteFile("TESTHELP.HIX", IndexRecordBytes(0, 0, 1, {})); },
       "Hilfedatei TESTHELP.HLP nicht gefunden."},
      {"index cut inside a record",
       [] {
         // The first record is whole but has context 3; the wanted context 0 would be in the
         // second, which ends after 40 of its 86 bytes.
         TempDir::WriteFile("TESTHELP.HIX", IndexRecordBytes(3, 0, 1, {}) + IndexRecordBytes(0, 0, 1, {}).substr(0, 40));
         TempDir::WriteFile("TESTHELP.HLP", LineRecordBytes("x"));
       },
       "Hilfedatei TESTHELP.HIX ist fehlerhaft."},
      {"title record beyond the text file",
       [] {
         // The text file has one record, number 0, so title record 5 lies behind its end.
         TempDir::WriteFile("TESTHELP.HIX", IndexRecordBytes(0, 5, 1, {}));
         TempDir::WriteFile("TESTHELP.HLP", LineRecordBytes("x"));
       },
       "Hilfedatei TESTHELP.HLP ist fehlerhaft."},
      {"negative title record",
       [] {
         TempDir::WriteFile("TESTHELP.HIX", IndexRecordBytes(0, -3, 1, {}));
         TempDir::WriteFile("TESTHELP.HLP", LineRecordBytes("x"));
       },
       "Hilfedatei TESTHELP.HLP ist fehlerhaft."},
      {"line count beyond the text file",
       [] {
         // The count includes the title: 4 asks for three text lines, but one is there. The
         // message is the one for a missing file, unlike that for a bad title record.
         TempDir::WriteFile("TESTHELP.HIX", IndexRecordBytes(0, 0, 4, {}));
         TempDir::WriteFile("TESTHELP.HLP", LineRecordBytes("Titel") + LineRecordBytes("eins"));
       },
       "Hilfedatei TESTHELP.HLP nicht gefunden."},
      {"text file cut inside a line",
       [] {
         // The third record has 3 of its 77 bytes, and its length byte promises five characters
         // where two follow.
         TempDir::WriteFile("TESTHELP.HIX", IndexRecordBytes(0, 0, 3, {}));
         TempDir::WriteFile("TESTHELP.HLP", LineRecordBytes("Titel") + LineRecordBytes("eins") + "\x05zw");
       },
       "Hilfedatei TESTHELP.HLP nicht gefunden."},
      {"index is a FIFO",
       [] {
         // Opening a FIFO for reading normally blocks until a writer comes, so the viewer must
         // turn it down instead of hanging.
         ASSERT_EQ(::mkfifo("TESTHELP.HIX", 0600), 0);
         TempDir::WriteFile("TESTHELP.HLP", LineRecordBytes("x"));
       },
       "Hilfedatei TESTHELP.HIX nicht gefunden."},
      {"text is a link to /dev/zero",
       [] {
         TempDir::WriteFile("TESTHELP.HIX", IndexRecordBytes(0, 0, 1, {}));
         // /dev/zero has no end, so reading it whole would not finish.
         std::filesystem::create_symlink("/dev/zero", "TESTHELP.HLP");
       },
       "Hilfedatei TESTHELP.HLP nicht gefunden."},
      {"reference outside the index",
       [] {
         TempDir::WriteFile("TESTHELP.HIX", IndexRecordBytes(0, 0, 1, {9}));
         TempDir::WriteFile("TESTHELP.HLP", LineRecordBytes("Titel"));
       },
       "Hilfedatei TESTHELP.HIX ist fehlerhaft."},
      {"referenced title outside the text file",
       [] {
         // Reference 1 exists in the index, but its title record 77 does not exist in the text.
         // The message names the index file, which holds the wrong number.
         TempDir::WriteFile("TESTHELP.HIX", IndexRecordBytes(0, 0, 1, {1}) + IndexRecordBytes(2, 77, 1, {}));
         TempDir::WriteFile("TESTHELP.HLP", LineRecordBytes("Titel"));
       },
       "Hilfedatei TESTHELP.HIX ist fehlerhaft."},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory per case keeps one case's files from standing in for those another leaves
    // out.
    TempDir dir;
    c.write();
    HeadlessBackend s;
    s.ExpectText(c.line1).ExpectText("Hilfestellung kann nicht gegeben werden.").Enter();
    RunHelp(s, 0);
  }
}

TEST(HelpFiles, MissingIndexOpensNoHelpWindow) {
  TempDir dir;
  HeadlessBackend s;
  // The message itself contains "Hilfedatei" but not "Hilfe:" with the colon, so this search finds
  // only a viewer title.
  s.ExpectText("Hilfedatei TESTHELP.HIX nicht gefunden.").ExpectNoText("[■]").ExpectNoText("Hilfe:").Enter();
  RunHelp(s, 0);
}

TEST(Help, OverlongLengthBytesAreReadAsSeventySix) {
  TempDir dir;
  std::string title = LineRecordBytes(std::string(76, 'T'));
  // The record has room for 76 characters; a length of 200 taken as it stands would run past its
  // end.
  title[0] = static_cast<char>(200);
  TempDir::WriteFile("TESTHELP.HIX", IndexRecordBytes(0, 0, 1, {}));
  TempDir::WriteFile("TESTHELP.HLP", title);
  HeadlessBackend s;
  // " Hilfe: " + 76 + " " cut to 76 characters, from column 2.
  s.ExpectAt(2, 2, " Hilfe: " + std::string(68, 'T')).Esc();
  RunHelp(s, 0);
}

TEST(Help, FOneInsideTheViewerDoesNothing) {
  TempDir dir;
  WriteHelpFiles("TESTHELP", Sample());
  HeadlessBackend s;
  // Extended(59) is F1. The digit after it still follows the reference of Tasten, and a single Esc
  // ends the viewer, so no second one was opened on top.
  s.ExpectText("Hilfe: Tasten").Extended(59).Type("1").ExpectText("Hilfe: Übersicht").Esc();
  RunHelp(s, 7);
}

// F1 is handled inside GetKey: it shows the topic of the innermost context, 7, and after Esc goes
// on waiting, so the caller sees nothing but the k.
TEST(Help, FOneAnywhereOpensTheTopicOfTheCurrentContext) {
  TempDir dir;
  WriteHelpFiles("TESTHELP", Sample());
  HeadlessBackend s;
  s.Extended(59).ExpectText("Hilfe: Tasten").Esc().ExpectNoText("Hilfe:").Type("k");
  RunUi(s, [] {
    HelpFileBase = "TESTHELP";
    PushHelpContext(5);
    PushHelpContext(7);
    EXPECT_EQ(CurrentHelpContext(), 7);
    EXPECT_EQ(GetKey(), 'k');
    PopHelpContext();
    EXPECT_EQ(CurrentHelpContext(), 5);
    PopHelpContext();
    // One pop more than there were pushes: the stack is already empty, and the context stays 0.
    PopHelpContext();
    EXPECT_EQ(CurrentHelpContext(), 0);
  });
  HelpFileBase = "HELP";
}

}  // namespace
}  // namespace zor::ui
