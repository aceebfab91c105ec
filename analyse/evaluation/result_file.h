// ERGEBNIS.TXT: the report of the last evaluation, in pages of 45 counted
// lines with a rule and a footer, its view in the list box and its printout.
//
// The report is kept in memory while it is written and put in place by the
// platform's crash-safe replace when it is closed: a full disk, a failed
// write or a stop in the middle never destroys the previous evaluation and
// never leaves half a file. The viewer and the printout use that copy in
// memory, so that what this session shows and prints is its own report even
// when another session evaluates at the same time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "analyse/printer/print_document.h"

namespace zor::evaluation {

inline constexpr std::string_view kResultFileName = "ERGEBNIS.TXT";
inline constexpr int kPageLines = 45;
// Line markers: an emphasised (letter-spaced, double-width) and a bold line.
inline constexpr char kWideMarker = 1;
inline constexpr char kBoldMarker = 2;

// At program start: no lines, page 1, no title.
void ResetResultCounters();  // also forgets the report stored last
// False (after "Kann Datei ERGEBNIS.TXT nicht anlegen.") when the file could
// not be created where it stands: a directory, a read-only file, a directory
// that takes no new file.
bool CreateResultFile();
// The line and CR LF; counted even when no file is being written.
void WriteResultLine(std::string_view line);
// Fills the page to its 45 counted lines, then the rule and the footer; does
// nothing right after a page has ended.
void EndPage();
// A page check: true when ResultLineCount modulo 45 is above the limit, or
// when the page is exactly full and not yet ended (what follows would run on
// past its end); the caller then ends the page.
bool PageLimitReached(int limit);
// The text centred in the 65-character report width.
std::string CenterLine(std::string_view text);
// Puts the written report in place. False (after a message; the previous
// ERGEBNIS.TXT is kept as it was) when that failed.
bool CloseResultFile();
// The viewer (help context 1000) of the report this session stored last.
void ShowResultFile();
// The printout of that report on the current printer with its progress window.
void PrintResultFile();
// Whether ERGEBNIS.TXT is still the file this session stored (same file,
// size and time), not one a later evaluation put in its place.
bool ResultFileStillStored();
// The report as a document, from the lines of ERGEBNIS.TXT as the viewer
// reads them: an emphasised line double width, a bold line bold, printer
// sequences inside lines taken out, a form feed ending its page.
printer::PrintDocument ReportDocument(std::string_view resultFileBytes);

// The counted lines since the file was created (ResultLineCount).
std::int16_t ResultLineCount();
// The left part of every footer and the viewer's title (ReportTitle).
void SetReportTitle(std::string_view title);
const std::string& ReportTitle();

}  // namespace zor::evaluation
