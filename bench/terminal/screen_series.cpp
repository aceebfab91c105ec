/*
 * Builds a fixed list of complete 80 × 25 screens by painting into cell buffers in memory, without
 * a terminal. Small helpers set cells by 1-based column and row, and the later screens start from
 * copies of earlier ones, so neighbouring frames differ only where the imitated step changes
 * something. The order matters to callers that pick frames by position, such as the latency bench,
 * which takes frames 2 and 3 and the last one.
 */
#include "bench/terminal/screen_series.h"

#include <cstdint>

#include "platform/cp437.h"

namespace zor::bench {
namespace {

using platform::Cell;
using platform::CellBuffer;
using platform::kColumns;

// Cells outside the screen are dropped, which lets callers draw over the edge. Column 80 of row 25
// lands at index 24 × 80 + 79 = 1999.
void Put(CellBuffer& c, int col, int row, std::uint8_t ch, std::uint8_t attr) {
  if (col < 1 || col > 80 || row < 1 || row > 25) return;
  c[static_cast<std::size_t>((row - 1) * kColumns + col - 1)] = Cell{ch, attr};
}
void Attr(CellBuffer& c, int col, int row, std::uint8_t attr) {
  if (col < 1 || col > 80 || row < 1 || row > 25) return;
  c[static_cast<std::size_t>((row - 1) * kColumns + col - 1)].attr = attr;
}
// Puts one byte in each cell, so the text must already be CP437; an umlaut in UTF-8 would fill two
// cells. Text past column 80 is cut, not wrapped.
void Text(CellBuffer& c, int col, int row, std::string_view cp437, std::uint8_t attr) {
  for (std::size_t i = 0; i < cp437.size(); ++i)
    Put(c, col + static_cast<int>(i), row, static_cast<std::uint8_t>(cp437[i]), attr);
}
void Fill(CellBuffer& c, int x1, int y1, int x2, int y2, std::uint8_t ch, std::uint8_t attr) {
  for (int r = y1; r <= y2; ++r)
    for (int col = x1; col <= x2; ++col) Put(c, col, r, ch, attr);
}
// A framed window as OpenWindow draws it, with its shadow.
void Window(CellBuffer& c, int x1, int y1, int x2, int y2, bool dbl, std::uint8_t attr) {
  const std::uint8_t h = dbl ? 205 : 196, v = dbl ? 186 : 179;
  Fill(c, x1, y1, x2, y2, ' ', attr);
  Fill(c, x1 + 1, y1, x2 - 1, y1, h, attr);
  Fill(c, x1 + 1, y2, x2 - 1, y2, h, attr);
  Fill(c, x1, y1 + 1, x1, y2 - 1, v, attr);
  Fill(c, x2, y1 + 1, x2, y2 - 1, v, attr);
  Put(c, x1, y1, dbl ? 201 : 218, attr);
  Put(c, x2, y1, dbl ? 187 : 191, attr);
  Put(c, x1, y2, dbl ? 200 : 192, attr);
  Put(c, x2, y2, dbl ? 188 : 217, attr);
  // The shadow lies two columns right and one row down and recolours what is there, keeping the
  // characters. For the window 8,2–34,10 it covers columns 10–36 of row 11 and columns 35–36 of
  // rows 3–10.
  for (int col = x1 + 2; col <= x2 + 2; ++col) Attr(c, col, y2 + 1, 8);
  for (int r = y1 + 1; r <= y2; ++r) {
    Attr(c, x2 + 1, r, 8);
    Attr(c, x2 + 2, r, 8);
  }
}

}  // namespace

std::vector<Frame> ScreenSeries() {
  using namespace zor::literals;
  std::vector<Frame> frames;
  CellBuffer desk{};
  Fill(desk, 1, 1, 80, 25, ' ', 0x70);
  Fill(desk, 1, 2, 80, 24, 176, 0x71);
  Text(desk, 2, 1, " Datei  Test  Auswertung  Statistik  Drucker  Hilfe"_cp, 0x70);
  // These are the columns of the titles' first letters: the text starts at column 2 with a blank,
  // so "Datei" begins at 3 and "Test" at 10.
  for (int col : {3, 10, 16, 28, 39, 48}) Attr(desk, col, 1, 0x74);
  Text(desk, 2, 25, "F1 Hilfe  F10 Menü  Alt-X Ende"_cp, 0x70);
  frames.push_back({"desktop", desk});

  CellBuffer menu = desk;
  Attr(menu, 8, 1, 0x20);
  Text(menu, 8, 1, " Test "_cp, 0x20);
  Window(menu, 8, 2, 34, 10, false, 0x70);
  const char* items[] = {"Test durchführen", "Test fortsetzen", "Antwort ändern", "Kennwort setzen",
                         "Fortschritt", "Testliste", "Abbrechen"};
  for (int i = 0; i < 7; ++i) Text(menu, 10, 3 + i, platform::Utf8ToCp437(items[i]), 0x70);
  // Takes the buffer by value, so each call lights one item on an unlit menu and no earlier bar
  // remains. Item 2 gives a bar on row 5, columns 9–33, just inside the frame; the fill wipes the
  // text, which is therefore written again.
  auto highlight = [&](CellBuffer base, int item) {
    Fill(base, 9, 3 + item, 33, 3 + item, ' ', 0x20);
    Text(base, 10, 3 + item, platform::Utf8ToCp437(items[item]), 0x20);
    Attr(base, 10, 3 + item, 0x24);
    return base;
  };
  frames.push_back({"menu opens", highlight(menu, 0)});
  for (int i = 1; i < 7; ++i) frames.push_back({"highlight down", highlight(menu, i)});
  for (int i = 5; i >= 4; --i) frames.push_back({"highlight up", highlight(menu, i)});
  // A copy, because later push_back calls may move the frames.
  const CellBuffer withMenu = frames.back().cells;

  CellBuffer box = withMenu;
  Window(box, 15, 9, 65, 15, true, 0x1F);
  Text(box, 18, 11, "Die Datei PROBAND.DAT kann nicht gelesen werden."_cp, 0x1F);
  Text(box, 18, 12, "Bitte prüfen Sie das Verzeichnis."_cp, 0x1F);
  Text(box, 36, 14, "   OK   "_cp, 0x20);
  frames.push_back({"message box opens", box});
  frames.push_back({"message box closes", withMenu});
  frames.push_back({"menu closes", desk});

  CellBuffer question = desk;
  Window(question, 1, 2, 80, 24, true, 0x30);
  Text(question, 3, 3, "Frage 17 von 120"_cp, 0x3E);
  Text(question, 3, 5, "Ich gehe gern auf Feste und Feiern, auf denen ich viele Menschen treffe."_cp, 0x30);
  Text(question, 3, 6, "Wenn ich allein bin, fühle ich mich rasch unwohl."_cp, 0x30);
  const char* answers[] = {"trifft völlig zu", "trifft eher zu", "weder noch", "trifft eher nicht zu",
                           "trifft gar nicht zu"};
  for (int i = 0; i < 5; ++i) Text(question, 6, 9 + 2 * i, platform::Utf8ToCp437(answers[i]), i == 1 ? 0x20 : 0x30);
  frames.push_back({"new screen", question});
  // The cells equal the previous frame's, so a comparison alone would find nothing to send; the
  // flag marks the whole screen as lost.
  frames.push_back({"full repaint", question, true});
  return frames;
}

}  // namespace zor::bench
