// Every drawing operation hides the mouse cursor before it touches the screen
// and shows it again afterwards: whole sessions of each widget, watched for
// any cell that changes while the cursor is shown.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/ui/help_files.h"
#include "tests/ui/session_watch.h"
#include "tests/ui/ui_test_util.h"
#include "ui/form.h"
#include "ui/help.h"
#include "ui/input_line.h"
#include "ui/key_queue.h"
#include "ui/list_box.h"
#include "ui/menu.h"
#include "ui/message.h"
#include "ui/progress.h"
#include "ui/screen.h"

namespace zor::ui {
namespace {

using namespace testing;
using namespace zor::literals;
using zor::testing::TempDir;

// Runs body as a full session under a SessionWatch on the same backend. The screen reset and
// InitScreen lie inside the watched part, so their drawing is checked as well. The script must be
// queued on s beforehand, and it has to end each widget that waits for input.
void RunWatched(HeadlessBackend& s, const std::function<void()>& body) {
  SessionWatch watch(s);
  platform::FlushKeys();
  zor::testing::RunSession(s, [&] {
    watch.Watch([&] {
      platform::ResetScreen();
      InitScreen();
      body();
    });
    return 0;
  });
  // Without this check a session that never shows the mouse cursor would pass with nothing tested,
  // since violations can arise only while it is shown.
  EXPECT_GT(watch.Shows(), 0) << "the mouse cursor was never shown";
  for (const std::string& screen : watch.Violations()) ADD_FAILURE() << "drawn while the mouse was shown:\n" << screen;
}

// None of these calls waits for input, so the script stays empty.
TEST(MouseDiscipline, WindowsTextStatusLinesAndDesktop) {
  HeadlessBackend s;
  RunWatched(s, [] {
    Colors().ShadowNext = true;
    OpenWindow(1, 10, 5, 40, 12, 3);
    SetWindowColors();
    WriteAt(12, 7, "Text im Fenster");
    WriteCentered(9, "Mitte");
    PushStatusLine("Oben");
    WriteStatusLine("Direkt");
    PopStatusLine();
    CloseWindow(1);
    DrawDesktop();
  });
}

TEST(MouseDiscipline, MenuBarPullDownsHandOverAndMouse) {
  HeadlessBackend s;
  s.Enter().Extended(80).Extended(77)                    // Right: over to the next title
      .ExpectText(" Größe ").Extended(72).Extended(30)     // Alt+A: back to the first
      .ExpectText(" Neu ").Click(3, 3)                     // an item chosen by mouse
      .Click(12, 1).Click(13, 2);           // the second title by mouse, then its close box
  RunWatched(s, [] {
    AddMenuTitle(" Akte ", 1, 100, 2);
    AddMenuTitle(" Bild ", 10, 200, 2);
    DefineMenu(100, 2);
    AddMenuItem(100, 1, " Neu ", 2);
    AddMenuItem(100, 2, " Öffnen "_cp, 2);
    DefineMenu(200, 3);
    AddMenuItem(200, 1, " Größe "_cp, 2);
    std::vector<int> got;
    // Each pass opens one pull-down. The first two are left by Right and by Alt+A, so RunMenu
    // gives 0 and only 100 and 200 are recorded; the third records 100 + 1 from the click on " Neu
    // ". In the fourth the click at (13, 2) hits the close box of the pull-down at column 10 and
    // leaves 200.
    for (int pass = 0; pass < 4; ++pass) {
      DrawMenuBar(0);
      const int t = RunMenuBar();
      ShowMenu(t, t == 100 ? 1 : 10, 2, true);
      const int c = RunMenu(t);
      if (!KeyWaiting()) HideMenu(t);
      got.push_back(t + c);
    }
    EXPECT_EQ(got, (std::vector<int>{100, 200, 101, 200}));
  });
}

TEST(MouseDiscipline, MessageQuestionAndOkayButton) {
  HeadlessBackend s;
  // WaitOkay(38, 20) puts its button text in row 21 from column 39. The click in row 11 misses it,
  // so the button keeps waiting until the second click.
  s.Enter().ExpectText("Eine Frage?").Type("j")  // message box, question box
      .Click(40, 11).Click(41, 21);          // a click beside, then on the lone button
  RunWatched(s, [] {
    MessageOk("Eine Nachricht", "", "");
    EXPECT_TRUE(AskYesNo("Eine Frage?", "", ""));
    WaitOkay(38, 20);
  });
}

TEST(MouseDiscipline, HelpViewerWithReferencesAndTheNotFoundMessage) {
  TempDir dir;
  // The two topics refer to each other, so the script can follow one reference by key and the
  // other by mouse. Context 9 has no topic, which brings up the message on the second ShowHelp.
  WriteHelpFiles("WATCH", {{0, "Übersicht", {"Erste Zeile"}, {1}}, {4, "Tasten", {"Zweite Zeile"}, {0}}});
  HeadlessBackend s;
  s.ExpectText("Querverweis:").Type("1").ExpectText("Hilfe: Tasten")
      .Click(10, 7)  // its reference line: back to the first topic
      .ExpectText("Hilfe: Übersicht").Esc()
      .ExpectText("keine Hilfe").Enter();
  RunWatched(s, [] {
    HelpFileBase = "WATCH";
    ShowHelp();
    PushHelpContext(9);
    ShowHelp();
    PopHelpContext();
    // HelpFileBase is global and outlives the session; other tests write their help files under
    // "HELP".
    HelpFileBase = "HELP";
  });
}

TEST(MouseDiscipline, InputLineWithPresetsAndHelpInTheMiddle) {
  TempDir dir;
  WriteHelpFiles("HELP", {{0, "Eingabe", {"Tippen Sie."}, {}}});
  HeadlessBackend s;
  // Twelve letters in front of "Wert" make 16 characters in a field of width 8, so typing and
  // moving also scroll. Down then shows the first preset, and Up returns to the typed text before
  // Enter.
  s.Type("abcdefghijkl").Extended(75).Extended(115).Extended(59).ExpectText("Hilfe: Eingabe").Esc()
      .Type("x").Extended(80).Extended(72).Enter();
  RunWatched(s, [] {
    std::string text = "Wert";
    // The explicit length of 8 keeps the NULs inside the string. The temporary lives until
    // EditLine has returned.
    EXPECT_TRUE(EditLine(text, 30, 8, 10, 10, std::string("ja\0nein\0", 8), false));
  });
}

TEST(MouseDiscipline, ListBoxPagingClicksAndKeys) {
  HeadlessBackend s;
  s.Extended(80).Extended(81).Click(80, 20)  // ▼ in the scroll bar (rows 7 … 21)
      .Extended(71).Extended(79).Extended(73).Click(80, 8).Enter();
  RunWatched(s, [] {
    LineList list;
    // Sixty lines are far more than the 15 rows from 7 to 21, so Page Down, Home, End and Page Up
    // each have to redraw the view.
    for (int i = 1; i <= 60; ++i) AddListLine(list, "Zeile " + std::to_string(i));
    PickList(6, 22, list, 15, 1, 3, " Liste ");
  });
}

TEST(MouseDiscipline, ProgressWindow) {
  HeadlessBackend s;
  s.Enter();
  RunWatched(s, [] {
    ProgressOpen("Bitte warten");
    // The steps are multiples of 7 up to 119, so 105, 112 and 119 also exercise values above 100.
    // The Enter in the script is for WaitOkay, as the progress calls read no key.
    for (int p = 0; p <= 120; p += 7) ProgressUpdate(p);
    ProgressClose();
    WaitOkay(36, 12);
  });
}

TEST(MouseDiscipline, FormWithTabAndValidation) {
  HeadlessBackend s;
  // Tab leaves the name field and puts the cursor behind the "1" of the second, where Backspace
  // removes it before "40" is typed. That is above the limit of 31, so editing goes on until 7 is
  // entered, and Esc then leaves the form.
  s.Type("Anna").Key(9).Type("\b40").Enter().Extended(83).Type("7").Enter().Esc();
  RunWatched(s, [] {
    FieldList form;
    AddField(form, 1, kFieldText, "", 10, 10, 0, 0, 20, 21, 900, "", "Name: ");
    AddField(form, 2, kFieldInteger, "1", 10, 12, 1, 31, 2, 3, 900, "", "Tag: ");
    EditForm(form);
    EXPECT_EQ(GetFieldValue(form, 2), "7");
  });
}

}  // namespace
}  // namespace zor::ui
