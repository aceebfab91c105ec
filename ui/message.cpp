/*
 * Draws modal boxes whose buttons are small pull-down menus. OpenBox sizes the window by the
 * longest line and returns the figures from which its callers place the buttons beside the text.
 * They then show, run and hide the menu until a button is chosen, and put back the status row, the
 * shadow flag and the text attribute.
 */
#include "ui/message.h"

#include <algorithm>
#include <string>

#include "platform/cp437.h"
#include "platform/screen.h"
#include "ui/frames.h"
#include "ui/internal.h"
#include "ui/key_queue.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace zor::ui {

using namespace zor::literals;

namespace {

#ifndef ZOR_UI_KATALOG
#endif

struct Layout {
  int c = 0;
  int w = 0;
};

// Opens the box in box colours and writes the lines; the window colours are
// the same afterwards, the current colours are the box colours.
Layout OpenBox(int id, std::string_view line1, std::string_view line2, std::string_view line3) {
  std::string lines[3] = {std::string(line1.substr(0, 60)), std::string(line2.substr(0, 60)),
                          std::string(line3.substr(0, 60))};
  Layout l;
  for (const auto& s : lines) l.w = std::max(l.w, static_cast<int>(s.size()));
  // The box is w + 17 columns wide: for w = 40 it runs from column 12 to 68, and for the largest
  // w, 60, from 2 to 78, which leaves two columns for the shadow.
  l.c = (64 - l.w) / 2;
  ColorScheme& cs = Colors();
  cs.ShadowNext = true;
  std::swap(cs.WinBack, cs.BoxBack);
  std::swap(cs.WinText, cs.BoxText);
  OpenWindow(id, l.c, 10, l.c + l.w + 16, 16, kFrameDouble);
  std::swap(cs.WinBack, cs.BoxBack);
  std::swap(cs.WinText, cs.BoxText);
  SetTextColors(cs.BoxText, cs.BoxBack);
  // A single line goes to row 13, the middle of the box.
  if (lines[1].empty() && lines[2].empty()) std::swap(lines[0], lines[1]);
  for (int i = 0; i < 3; ++i)
    if (!lines[i].empty()) WriteAt(l.c + 2, 12 + i, lines[i]);
  return l;
}

}  // namespace

void WaitOkay(int x, int y) {
  // Taken before the text is pushed: PopStatusLine draws what the stack holds, which need not be
  // what the row showed.
  const detail::StatusRow status;
  PushStatusLine(R"(Drücken Sie <ENTER> oder <O> oder klicken Sie "Okay" mit der Maus an.)"_cp);
  int d = 0;
  do {
    ShowMenu(kOkayMenuId, x, y, false);
    d = RunMenu(kOkayMenuId);
    HideMenu(kOkayMenuId);
    // A hand-over hides the menu and leaves its key in the queue; without this call the next round
    // would read that key again instead of waiting for the user.
    ClearKeys();
  } while (d != 1);
  PopStatusLine();
  status.Restore();
}

void MessageOk(std::string_view line1, std::string_view line2, std::string_view line3) {
  const std::uint8_t oldAttr = platform::TextAttr();
  const bool shadow = Colors().ShadowNext;
  const Layout l = OpenBox(kMessageWindowId, line1, line2, line3);
  WaitOkay(l.c + l.w + 6, 12);
  CloseWindow(kMessageWindowId);
  Colors().ShadowNext = shadow;
  platform::SetTextAttr(oldAttr);
}

#ifndef ZOR_UI_KATALOG
bool AskYesNo(std::string_view line1, std::string_view line2, std::string_view line3) {
  const std::uint8_t oldAttr = platform::TextAttr();
  const bool shadow = Colors().ShadowNext;
  const Layout l = OpenBox(kQuestionWindowId, line1, line2, line3);
  const detail::StatusRow status;
  PushStatusLine(R"(Drücken Sie <J> oder <N> oder klicken Sie "Ja" oder "Nein" mit der Maus an.)"_cp);
  int d = 0;
  do {
    // Without a close box RunMenuPass ignores Esc, so the question has to be answered.
    ShowMenu(kYesNoMenuId, l.c + l.w + 6, 11, false);
    d = RunMenu(kYesNoMenuId);
    HideMenu(kYesNoMenuId);
    ClearKeys();
  } while (d != 1 && d != 2);
  PopStatusLine();
  status.Restore();
  ClearKeys();
  CloseWindow(kQuestionWindowId);
  Colors().ShadowNext = shadow;
  platform::SetTextAttr(oldAttr);
  return d == 2;
}
#endif

}  // namespace zor::ui
