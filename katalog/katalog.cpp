#include "katalog/katalog.h"

#include <sys/stat.h>

#include <cstdio>

#include "katalog/text_table.h"
#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/data_files.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "ui/frames.h"
#include "ui/help.h"
#include "ui/key_queue.h"
#include "ui/list_box.h"
#include "ui/menu.h"
#include "ui/mouse.h"
#include "ui/progress.h"
#include "ui/screen.h"

namespace zor::katalog {

using namespace zor::literals;

namespace {

constexpr int kBarKatalog = 50000;
// Both the title in the bar and the one item of its pull-down carry this command; RunCatalog
// leaves when the pull-down returns it.
constexpr int kBarEnde = 50001;
constexpr int kEndeMenu = 20000;
constexpr int kClassMenu = 10000;
// Reading shows its progress against this many lines, whatever the file holds.
constexpr double kProgressLines = 311;

// For a class item, command is also the number of the program menu it opens; for a program item it
// is the small number added to the class.
struct MenuEntry {
  int menu;
  std::string_view text;
  int command;
  int hotkeyPos;
};

// In the order of definition: each program menu right after its class item.
constexpr MenuEntry kClassItems[] = {
    {kClassMenu, " Allgemeines "_cp, 100, 2},
    {100, " Einführung "_cp, 1, 2},
    {kClassMenu, " Spiele "_cp, 200, 2},
    {200, " Funkelstein "_cp, 1, 2},
    {200, " Funkelstein für Windows "_cp, 2, 3},
    {200, " Mauerbrecher "_cp, 3, 2},
    {200, " Grübelei "_cp, 4, 2},
    {200, " Grübelei für Windows "_cp, 5, 3},
    {200, " Legekarten "_cp, 6, 2},
    {200, " Würfelturm für Windows "_cp, 7, 2},
    {kClassMenu, " Grafikprogramme "_cp, 300, 2},
    {300, " Malbär "_cp, 1, 2},
    {kClassMenu, " Psychologie & Esoterik "_cp, 400, 2},
    {400, " ZOR Persönlichkeitsanalyse "_cp, 1, 2},
    {400, " Sternlauf Plus "_cp, 2, 2},
    {400, " Sternlauf Plus für Windows "_cp, 3, 3},
    {kClassMenu, " Verwaltung und Tools "_cp, 500, 2},
    {500, " OLV Rechtschreibkorrektur "_cp, 1, 2},
    {500, " Plattenbuch "_cp, 2, 2},
    {500, " Plattenbuch für Windows "_cp, 3, 3},
    {500, " Kinex Spielfilmverwaltung "_cp, 4, 2},
    {kClassMenu, " Hobby und Freizeit "_cp, 600, 2},
    {600, " Mixgläser "_cp, 1, 2},
};

// One element more than the maximum lets line numbers index directly from 1. An element without a
// value is a line that was not read, unlike an empty line, which holds an empty string.
struct State {
  std::vector<std::optional<std::string>> lines = std::vector<std::optional<std::string>>(kMaxCatalogLines + 1);
  int count = 0;
  bool errorShown = false;  // a read error left its screen behind the menus
};

// Created on the first call and kept until the program ends, so the reference CatalogLines() hands
// out stays valid; ReadCatalog changes what it shows.
State& S() {
  static State state;
  return state;
}

enum class LineRead { kLine, kEnd, kError };

// One line of a DOS text file: CR LF, a lone CR or a lone LF ends it, Ctrl-Z
// ends the file. Only the first 78 characters are kept.
LineRead ReadTextLine(std::FILE* f, std::string& out, bool& atEnd) {
  out.clear();
  // Tells an empty line from the end of the file: a line break alone sets it and gives a line,
  // while EOF or Ctrl-Z with nothing before it gives kEnd.
  bool any = false;
  for (;;) {
    const int c = std::getc(f);
    if (c == EOF) {
      // atEnd stays false here and out keeps the characters read so far, so the caller can store
      // them and try again.
      if (std::ferror(f)) return LineRead::kError;
      atEnd = true;
      return any ? LineRead::kLine : LineRead::kEnd;
    }
    if (c == 26) {
      atEnd = true;
      return any ? LineRead::kLine : LineRead::kEnd;
    }
    any = true;
    if (c == '\r') {
      const int next = std::getc(f);
      // The character after a lone CR belongs to the next line and goes back: "A", CR, "B" gives
      // two lines, while CR LF counts as one break.
      if (next != '\n' && next != EOF) std::ungetc(next, f);
      return LineRead::kLine;
    }
    if (c == '\n') return LineRead::kLine;
    // Characters past the limit are still consumed, or the rest of a long line would come back as
    // a line of its own and shift the numbers of those after it.
    if (out.size() < kMaxLineLength) out.push_back(static_cast<char>(c));
  }
}

}  // namespace

const std::vector<std::optional<std::string>>& CatalogLines() { return S().lines; }
int CatalogLineCount() { return S().count; }

void RestoreTextScreen() {
  ui::MouseHide();
  ui::ShowCursor();
  ui::SetTextColors(15, 0);
}

void ShowCatalogError(std::string_view message) {
  RestoreTextScreen();
  platform::ClearScreen();
  std::string text = "*** FEHLER ***\n\r\n";
  text += message;
  text += "\r\n";
  platform::WriteText(text);
}

void ReadCatalog() {
  State& s = S();
  s.lines.assign(kMaxCatalogLines + 1, std::nullopt);
  s.count = 0;
  // A directory, a FIFO or a device of that name is no catalog to read.
  std::FILE* f = platform::OpenFileForReading("KATALOG.DAT");
  if (f == nullptr) {
    const auto message = "Datei KATALOG.DAT nicht gefunden."_cp;
    ShowCatalogError(message);
    platform::ExitProgram(1, std::string("*** FEHLER ***\r\n\r\n") + std::string(message) + "\r\n");
  }
  ui::ProgressOpen("Katalog wird eingelesen..."_cp);
  bool atEnd = false;
  bool lastFailed = false;
  std::string line;
  // Lines beyond the thousandth are not read.
  while (!atEnd && s.count < kMaxCatalogLines) {
    const LineRead r = ReadTextLine(f, line, atEnd);
    if (r == LineRead::kEnd) break;
    ++s.count;
    s.lines[static_cast<std::size_t>(s.count)] = line;
    if (r == LineRead::kError) {
      ShowCatalogError("Fehler in der Datei KATALOG.DAT"_cp);
      s.errorShown = true;
      // A file that fails again at once gives nothing more.
      if (lastFailed) break;
      lastFailed = true;
      std::clearerr(f);
    } else {
      lastFailed = false;
    }
    ui::ProgressUpdate(s.count * 100.0 / kProgressLines);
  }
  std::fclose(f);
  ui::ProgressClose();
}

void DefineCatalogMenus() {
  ui::AddMenuTitle(" Katalog ", 1, kBarKatalog, 2);
  ui::AddMenuTitle(" Ende ", 10, kBarEnde, 2);
  ui::DefineMenu(kEndeMenu, ui::kFrameSingle);
  ui::AddMenuItem(kEndeMenu, kBarEnde, " Katalog beenden ", 2);
  ui::DefineMenu(kClassMenu, ui::kFrameSingle);
  for (const MenuEntry& e : kClassItems) {
    ui::AddMenuItem(e.menu, e.command, e.text, e.hotkeyPos);
    // The item's command becomes a menu number: " Spiele " enters the class menu with 200, then
    // menu 200 is made for the rows that follow.
    if (e.menu == kClassMenu) ui::DefineMenu(e.command, ui::kFrameSingle);
  }
}

void ShowCatalogText(int first, int count, std::string_view title) {
  const State& s = S();
  ui::LineList list;
  const std::string blank(78, ' ');
  ui::AddListLine(list, blank);
  for (int i = first; i <= first + count - 1; ++i)
    if (i >= 1 && i <= kMaxCatalogLines && s.lines[static_cast<std::size_t>(i)]) ui::AddListLine(list, *s.lines[static_cast<std::size_t>(i)]);
  ui::AddListLine(list, blank);
  ui::WriteStatusLine("Mit Cursortasten blättern und mit <ENTER> oder <ESC> verlassen."_cp);
  const ui::ColorScheme& c = ui::Colors();
  ui::PickList(2, 24, list, c.PrinterListText, c.PrinterListBack, ui::kFrameDouble, title);
  ui::WriteStatusLine("");
  ui::FreeList(list);
  // Back into the class's program pull-down: Alt+K opens " Katalog ", Enter
  // chooses the class chosen last.
  ui::PushKey(0, 37);
  ui::PushKey(13, 0);
}

// A code without an entry shows nothing; RunCatalog relies on this when no program was chosen.
void ShowCatalogEntry(int code) {
  for (const TextEntry& e : kTextTable)
    if (e.code == code) {
      ShowCatalogText(e.first, e.count, e.title);
      return;
    }
}

// The error screen of a read error stays until the user has seen it: the
// next key or click brings the desktop back, and then does what it does.
void ClearErrorScreenWhenSeen() {
  State& s = S();
  if (!s.errorShown) return;
  while (!platform::KeyPressed() && !ui::MouseButtonDown()) platform::WaitForInput();
  s.errorShown = false;
  ui::DrawDesktop();
  ui::DrawMenuBar(0);
  ui::WriteStatusLine(R"(Wählen Sie "Katalog" oder "Ende".)"_cp);
}

void RunCatalog() {
  for (;;) {
    ui::DrawMenuBar(0);
    ui::WriteStatusLine(R"(Wählen Sie "Katalog" oder "Ende".)"_cp);
    ClearErrorScreenWhenSeen();
    const int r = ui::RunMenuBar();
    ui::WriteStatusLine("");
    if (r == kBarKatalog) {
      ui::ShowMenu(kClassMenu, 1, 2, true);
      ui::WriteStatusLine("Wählen Sie eine Programmklasse oder drücken Sie <ESC>."_cp);
      const int a = ui::RunMenu(kClassMenu);
      ui::WriteStatusLine("");
      int e = 0;
      // Only the class commands 100, 200 to 600 name a program menu; for other results e stays 0.
      if (a >= 100 && a <= 600 && a % 100 == 0) {
        ui::ShowMenu(a, 3, 3 + a / 100, true);
        ui::WriteStatusLine("Wählen Sie einen Programmnamen oder drücken Sie <ESC>."_cp);
        e = ui::RunMenu(a);
        ui::WriteStatusLine("");
        ui::HideMenu(a);
      }
      ui::HideMenu(kClassMenu);
      ShowCatalogEntry(a + e);
      // The keys ShowCatalogText pushed are waiting now, and the next round takes them as the
      // user's own.
      continue;
    }
    ui::ShowMenu(kEndeMenu, 10, 2, true);
    ui::WriteStatusLine("Drücken Sie <ENTER> um abzubrechen oder <ESC> um fortzufahren."_cp);
    const int q = ui::RunMenu(kEndeMenu);
    ui::WriteStatusLine("");
    ui::HideMenu(kEndeMenu);
    if (q == kBarEnde) break;
  }
  RestoreTextScreen();
  platform::ClearScreen();
}

// The screen must be set up before ReadCatalog, which draws a progress display, and the menus
// defined before RunCatalog, which runs them by number.
int KatalogMain(int /*argc*/, char** /*argv*/) {
  platform::AddReadOnlyGroup({".HIX", ".HLP"});
  platform::AddReadOnlyFile("KATALOG.DAT");
  ui::HelpFileBase = "HELP";
  ui::InitScreen();
  ReadCatalog();
  DefineCatalogMenus();
  RunCatalog();
  return 0;
}

}  // namespace zor::katalog
