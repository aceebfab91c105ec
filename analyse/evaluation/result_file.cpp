#include "analyse/evaluation/result_file.h"

#include <vector>

#include "analyse/common/fatal.h"
#include "analyse/common/help_contexts.h"
#include "analyse/printer/printer.h"
#include "analyse/printer/printer_sequences.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "ui/frames.h"
#include "ui/help.h"
#include "ui/list_box.h"
#include "ui/message.h"
#include "ui/progress.h"
#include "ui/screen.h"

namespace zor::evaluation {

using namespace zor::literals;

namespace {

// Centred lines, the rule and the footer share this width, and the viewer cuts its lines to it.
constexpr int kLineWidth = 65;
constexpr char kRuleGlyph = static_cast<char>(ui::glyphs::kLightHorizontal);
constexpr char kFormFeed = 12;
constexpr int kViewerWindowId = 1;
constexpr int kViewerText = 15;
constexpr int kViewerBack = 1;
constexpr std::string_view kPrintMargin = "        ";

struct State {
  std::int16_t lineCount = 0;
  std::int16_t pageNo = 1;
  std::string title;
  bool open = false;
  std::string text;    // the report written so far
  std::string report;  // the report this session stored last: what it shows and prints
  platform::FileIdentity stored;  // ERGEBNIS.TXT as this session left it
};
State state;

// One line of a text file and the byte offset just behind it (behind its
// line end), as a Pascal text file reads it: a line ends at CR, LF or CR LF.
struct TextLine {
  std::string text;
  std::size_t next = 0;
};

// For "A", CR, LF, "B" this gives "A" with next 3 and "B" with next 4. The second line has no line
// end, so its next is the size of the text. A line end at the very end adds no empty line after
// it.
std::vector<TextLine> SplitTextLines(std::string_view bytes) {
  std::vector<TextLine> lines;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t end = i;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    TextLine line{std::string(bytes.substr(i, end - i)), end};
    if (end < bytes.size()) {
      line.next = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }
    i = line.next;
    lines.push_back(std::move(line));
  }
  return lines;
}

// "abc" → "a b c" (viewer) or "a b c " (printer without double width).
std::string LetterSpaced(std::string_view text, bool afterLast) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (afterLast || i + 1 < text.size()) out += ' ';
  }
  return out;
}

}  // namespace

void ResetResultCounters() {
  state.lineCount = 0;
  state.pageNo = 1;
  state.title.clear();
  state.report.clear();
  state.stored = {};
}

bool CreateResultFile() {
  // What a create of the file itself would have found; the report is
  // written beside it and only replaces it once it is complete.
  if (!platform::CanReplaceFile(kResultFileName)) {
    ui::MessageOk("Kann Datei ERGEBNIS.TXT nicht anlegen.", "", "");
    return false;
  }
  state.open = true;
  state.text.clear();
  state.lineCount = 0;
  state.pageNo = 1;
  return true;
}

void WriteResultLine(std::string_view line) {
  if (state.open) {
    state.text += line;
    state.text += "\r\n";
  }
  state.lineCount = static_cast<std::int16_t>(state.lineCount + 1);
}

void EndPage() {
  // A finished page leaves the count one above a multiple of 45: 32 cover lines are filled to 45,
  // the rule makes 46, and 46 % 45 is 1. A second call in a row therefore adds no blank page.
  // After that the next page takes 44 more lines, up to 90, before its own rule.
  if (state.lineCount % kPageLines == 1) return;
  while (state.lineCount % kPageLines != 0) WriteResultLine("");
  // Two empty lines and the rule, counted as one line.
  WriteResultLine("\r\n\r\n" + std::string(kLineWidth, kRuleGlyph));
  std::string page = "Seite " + std::to_string(state.pageNo);
  // The page number is pushed to the right edge: a title of 40 characters leaves 25, so "Seite 1"
  // gets 18 blanks in front. If the title leaves no spare room, the number follows it directly.
  // The footer goes straight into the text and is not counted as a line, which keeps the modulo in
  // step.
  const std::ptrdiff_t room = kLineWidth - static_cast<std::ptrdiff_t>(state.title.size());
  if (static_cast<std::ptrdiff_t>(page.size()) < room) page.insert(0, static_cast<std::size_t>(room) - page.size(), ' ');
  if (state.open) state.text += state.title + page + kFormFeed + "\r\n";
  state.pageNo = static_cast<std::int16_t>(state.pageNo + 1);
}

bool PageLimitReached(int limit) {
  const int line = state.lineCount % kPageLines;
  return line > limit || (line == 0 && state.lineCount > 0);
}

// Each pass adds two blanks, so a text of even length reaches 66 and loses its last blank again. A
// text longer than 65 characters is cut at the right.
std::string CenterLine(std::string_view text) {
  std::string line(text);
  while (line.size() < static_cast<std::size_t>(kLineWidth)) line = " " + line + " ";
  line.resize(kLineWidth);
  return line;
}

bool CloseResultFile() {
  const bool wasOpen = state.open;
  state.open = false;
  state.lineCount = 0;
  if (!wasOpen) return false;
  bool stored = platform::ReplaceFile(kResultFileName, state.text).ok();
  if (!stored) {
    // Only the sync of the directory may fail after the file is in place:
    // then the report is there, and saying otherwise would be wrong too.
    std::string back;
    stored = platform::ReadWholeFile(kResultFileName, back).ok() && back == state.text;
  }
  state.report.clear();
  if (stored) {
    state.report = std::move(state.text);
    if (!platform::ReadFileIdentity(kResultFileName, state.stored)) state.stored = {};
  }
  state.text.clear();
  state.text.shrink_to_fit();
  if (stored) return true;
  ui::MessageOk("Fehler beim Schreiben der Datei ERGEBNIS.TXT", "",
                "Die Auswertung wurde nicht gespeichert.");
  return false;
}

void ShowResultFile() {
  ui::OpenWindow(kViewerWindowId, 1, 2, 80, 24, ui::kFrameDouble);
  ui::WriteCentered(3, "Mit Pfeil- oder Bildtasten durch den Text blättern. Hilfe mit <F1>."_cp);
  ui::WriteCentered(4, "Mit <ESC> oder <ENTER> Darstellung beenden. Danach kann der");
  ui::WriteCentered(5, "Text auf einem angeschlossenen Drucker ausgegeben werden.");
  // The report this session wrote, not the file read back: another session
  // may have put its own evaluation there meanwhile.
  ui::LineList list;
  for (TextLine& line : SplitTextLines(state.report)) {
    std::string text = std::move(line.text);
    if (!text.empty() && text[0] == kBoldMarker) text.erase(0, 1);
    if (!text.empty() && text[0] == kWideMarker) text = LetterSpaced(std::string_view(text).substr(1), false);
    if (text.size() > static_cast<std::size_t>(kLineWidth)) text.resize(kLineWidth);
    ui::AddListLine(list, " " + text + " ");
  }
  ui::PushHelpContext(common::help::kReport);
  ui::PickList(7, 22, list, kViewerText, kViewerBack, ui::kFrameDouble, state.title);
  ui::PopHelpContext();
  ui::CloseWindow(kViewerWindowId);
  ui::FreeList(list);
}

void PrintResultFile() {
  const std::string& bytes = state.report;
  if (bytes.empty()) {
    ui::MessageOk("Fehler beim Drucken der Datei ERGEBNIS.TXT", "", "Druckvorgang wird abgebrochen.");
    return;
  }
  if (printer::OpenPrinter() != printer::kPrinterOpened) return;
  if (printer::JobTakesDocument()) printer::SetJobDocument(ReportDocument(bytes));
  const printer::PrinterTypeRecord& type = printer::PrinterType;
  printer::PrintRaw(type.Spacing5.Text());
  ui::ProgressOpen("Ergebnis wird gedruckt...");
  const auto size = static_cast<double>(bytes.size());
  for (TextLine& line : SplitTextLines(bytes)) {
    ui::ProgressUpdate(static_cast<double>(line.next) * 100.0 / size);
    std::string text = std::move(line.text);
    if (!text.empty() && text[0] == kWideMarker) {
      text.erase(0, 1);
      text = type.WideOn.Empty() ? LetterSpaced(text, true)
                                 : std::string(type.WideOn.Text()) + text + std::string(type.WideOff.Text());
    }
    if (!text.empty() && text[0] == kBoldMarker) {
      text = std::string(type.BoldOn.Text()) + text.substr(1) + std::string(type.BoldOff.Text());
    }
    if (!printer::PrintLine(std::string(kPrintMargin) + text)) break;
  }
  ui::ProgressClose();
  printer::ClosePrinter();
}

bool ResultFileStillStored() {
  platform::FileIdentity now;
  return !state.report.empty() && platform::ReadFileIdentity(kResultFileName, now) && now == state.stored;
}

printer::PrintDocument ReportDocument(std::string_view resultFileBytes) {
  printer::PrintDocument document;
  bool pageEnded = true;
  for (TextLine& line : SplitTextLines(resultFileBytes)) {
    std::string_view text = line.text;
    printer::DocumentSpan span;
    if (!text.empty() && text[0] == kBoldMarker) {
      span.bold = true;
      text.remove_prefix(1);
    }
    if (!text.empty() && text[0] == kWideMarker) {
      span.wide = true;
      text.remove_prefix(1);
    }
    // A form feed ends the page after the text before it.
    for (;;) {
      const std::size_t feed = text.find(kFormFeed);
      if (pageEnded) document.pages.emplace_back();
      pageEnded = false;
      span.text = platform::Cp437ToUtf8(printer::WithoutPrinterSequences(text.substr(0, feed)));
      printer::DocumentLine out;
      if (!span.text.empty()) out.spans.push_back(span);
      if (feed == std::string_view::npos || !out.spans.empty() || feed > 0) document.pages.back().push_back(out);
      if (feed == std::string_view::npos) break;
      pageEnded = true;
      text.remove_prefix(feed + 1);
      if (text.empty()) break;
    }
  }
  return document;
}

std::int16_t ResultLineCount() { return state.lineCount; }

void SetReportTitle(std::string_view title) { state.title = title; }

const std::string& ReportTitle() { return state.title; }

}  // namespace zor::evaluation
