#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analyse/evaluation/report_texts.h"
#include "analyse/evaluation/result_file.h"
#include "analyse/printer/printer.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "tests/evaluation/fixtures.h"
#include "tests/printer/printer_session.h"

namespace zor::evaluation {
namespace {

using platform::headless::HeadlessBackend;
using printer::testing::FakeChannel;
using printer::testing::RunPrinter;
using testing::CrLfLines;
using zor::testing::TempDir;

std::string Cp(const char* utf8) { return platform::Utf8ToCp437(utf8); }

// Directory iteration has no defined order, so the names are sorted. Comparing the whole list also
// reveals a leftover temporary file.
std::vector<std::string> DirectoryEntries() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Clears the hook when the test is left, even through a failed ASSERT; otherwise the injected
// fault would carry over into later tests.
struct FaultHookReset {
  ~FaultHookReset() { platform::SetFileFaultHook({}); }
};

TEST(EndPage, PagesOf45CountedLinesAndNoEmptyPage) {
  TempDir dir;
  const std::string title = Cp("Testergebnis im Bereich Feingefühl");
  ASSERT_EQ(title.size(), 34u);
  ResetResultCounters();
  ASSERT_TRUE(CreateResultFile());
  SetReportTitle(title);
  for (int i = 0; i < 3; ++i) WriteResultLine("eins");
  EndPage();
  EndPage();  // right after a page: nothing
  // The count is 46 and not 45 after the first page end, so 44 further lines bring it to 90, the
  // end of the second page. That is why the first page holds 45 lines of text and the following
  // ones 44.
  EXPECT_EQ(ResultLineCount(), 46);
  for (int i = 0; i < 44; ++i) WriteResultLine("zwei");
  EndPage();  // a full page: only its rule and footer
  WriteResultLine("drei");
  EndPage();
  ASSERT_TRUE(CloseResultFile());
  EXPECT_EQ(ResultLineCount(), 0);

  const std::string bytes = TempDir::ReadFile("ERGEBNIS.TXT");
  const std::vector<std::string> lines = CrLfLines(bytes);
  const std::string rule(65, '\xC4');
  // Title and page number fill the 65 columns: 34 for the title, 24 blanks and 7 for "Seite 1".
  auto footer = [&](int page) { return title + std::string(24, ' ') + "Seite " + std::to_string(page) + "\f"; };
  std::vector<std::string> expected(3, "eins");
  expected.resize(45, "");
  expected.insert(expected.end(), {"", "", rule, footer(1)});
  expected.insert(expected.end(), 44, "zwei");
  expected.insert(expected.end(), {"", "", rule, footer(2)});
  expected.push_back("drei");
  // "drei" and 43 empty lines make up the 44 lines of a later page.
  expected.resize(expected.size() + 43, "");
  expected.insert(expected.end(), {"", "", rule, footer(3)});
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "\f\r\n");
}

// A page check ends the page past its limit, and on a page exactly full
// that has not been ended yet.
TEST(PageLimitReached, PastTheLimitOrAFullPage) {
  TempDir dir;
  const struct {
    int lines, limit;
    bool reached;
  } cases[] = {
      {0, 35, false}, {35, 35, false}, {36, 35, true},  {44, 35, true},  {45, 35, true},
      {45, 44, true}, {46, 35, false}, {80, 35, false}, {81, 35, true},  {90, 35, true},
  };
  for (const auto& c : cases) {
    ResetResultCounters();
    ASSERT_TRUE(CreateResultFile());
    for (int i = 0; i < c.lines; ++i) WriteResultLine("");
    EXPECT_EQ(PageLimitReached(c.limit), c.reached) << c.lines << " lines, limit " << c.limit;
    CloseResultFile();
  }
}

TEST(EndPage, ALongTitleIsFollowedByThePageText) {
  TempDir dir;
  // With 58 characters, title and "Seite 1" fill the 65 columns exactly. At 64 and 70 no room is
  // left for blanks, and the footer grows beyond the width instead of losing part of the title.
  for (std::size_t length : {58u, 64u, 70u}) {
    ResetResultCounters();
    ASSERT_TRUE(CreateResultFile());
    const std::string title(length, 't');
    SetReportTitle(title);
    WriteResultLine("x");
    WriteResultLine("y");
    EndPage();
    ASSERT_TRUE(CloseResultFile());
    EXPECT_EQ(CrLfLines(TempDir::ReadFile("ERGEBNIS.TXT")).back(), title + "Seite 1\f");
  }
}

TEST(CenterLine, AlwaysSixtyFiveWide) {
  struct Case {
    std::size_t length, left, right;
  };
  // When the remaining blanks are odd in number, the left side gets one more: 65 - 28 = 37 is
  // split into 19 and 18.
  for (const Case& c : std::vector<Case>{{28, 19, 18}, {27, 19, 19}, {0, 33, 32}, {64, 1, 0}, {65, 0, 0}}) {
    const std::string text(c.length, 'a');
    EXPECT_EQ(CenterLine(text), std::string(c.left, ' ') + text + std::string(c.right, ' ')) << c.length;
  }
  // Longer text is cut at the right to 65 characters.
  EXPECT_EQ(CenterLine(std::string(70, 'b')), std::string(65, 'b'));
}

// ERGEBNIS.TXT as a directory or read-only: the message, and nothing touched.
TEST(CreateResultFile, RefusedWhereACreateWouldFail) {
  for (const char* kind : {"directory", "read-only"}) {
    TempDir dir;
    if (std::string(kind) == "directory") {
      std::filesystem::create_directory("ERGEBNIS.TXT");
    } else {
      TempDir::WriteFile("ERGEBNIS.TXT", "alt");
      ::chmod("ERGEBNIS.TXT", 0444);
    }
    HeadlessBackend s;
    s.ExpectText("Kann Datei ERGEBNIS.TXT nicht anlegen.").Enter();
    RunPrinter(s, [] { EXPECT_FALSE(CreateResultFile()); });
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"ERGEBNIS.TXT"}) << kind;
    // A directory has no content to compare; for it, the unchanged listing is the check.
    if (std::string(kind) != "directory") {
      EXPECT_EQ(TempDir::ReadFile("ERGEBNIS.TXT"), "alt");
    }
  }
}

// Every write, sync and rename of the store may fail: the message instead
// of success, the previous evaluation kept, no temporary file left.
TEST(CloseResultFile, AFailedStoreKeepsThePreviousFile) {
  FaultHookReset reset;
  std::uint64_t operations = 0;
  {
    TempDir dir;
    platform::SetFileFaultHook({});
    ResetResultCounters();
    ASSERT_TRUE(CreateResultFile());
    WriteResultLine("neu");
    // Taken after the line is written, so the difference covers the operations of the store alone.
    // The loop below then lets each of them fail in turn.
    const std::uint64_t before = platform::FileOpCount();
    ASSERT_TRUE(CloseResultFile());
    operations = platform::FileOpCount() - before;
  }
  ASSERT_GE(operations, 3u);
  for (std::uint64_t n = 1; n <= operations; ++n) {
    TempDir dir;
    TempDir::WriteFile("ERGEBNIS.TXT", "alte Auswertung");
    HeadlessBackend s;
    const bool last = n == operations;  // the directory sync: the file is in place
    if (!last) {
      s.ExpectText("Fehler beim Schreiben der Datei ERGEBNIS.TXT").ExpectText("Die Auswertung wurde nicht gespeichert.").Enter();
    }
    RunPrinter(s, [&] {
      ResetResultCounters();
      ASSERT_TRUE(CreateResultFile());
      WriteResultLine("neu");
      // Armed directly before the close, so that n counts from the first operation of the store
      // and not from those of CreateResultFile.
      platform::FailNthFileOp(n, ENOSPC);
      EXPECT_EQ(CloseResultFile(), last) << n;
      // The hook is removed before the files are inspected.
      platform::SetFileFaultHook({});
    });
    EXPECT_EQ(TempDir::ReadFile("ERGEBNIS.TXT"), last ? "neu\r\n" : "alte Auswertung") << n;
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"ERGEBNIS.TXT"}) << n;
  }
}

// A stop in the middle of a report (here: its text file is missing) leaves
// the previous evaluation and nothing else.
TEST(CloseResultFile, AFatalStopInTheReportLeavesNoTrace) {
  TempDir dir;
  TempDir::WriteFile("ERGEBNIS.TXT", "alte Auswertung");
  HeadlessBackend s;
  s.ExpectText("Kann Datei EXTINT.I nicht lesen.");
  const int code = zor::testing::RunSession(s, [] {
    ResetResultCounters();
    EXPECT_TRUE(CreateResultFile());
    for (int i = 0; i < 100; ++i) WriteResultLine("neu");
    OpenReportTexts("EXTINT");
    return 99;
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(TempDir::ReadFile("ERGEBNIS.TXT"), "alte Auswertung");
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"ERGEBNIS.TXT"});
}

// Stores a report the way an evaluation does: line by line, then closed.
void StoreReport(std::string_view text) {
  ResetResultCounters();
  ASSERT_TRUE(CreateResultFile());
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    WriteResultLine(text.substr(at, end - at));
    at = end == text.size() ? end : end + 2;
  }
  ASSERT_TRUE(CloseResultFile());
}

// A leading \x01 marks a wide line and \x02 a bold one. The literal is split after \x02 because a
// hex escape takes in every hex digit that follows, and the "f" of "fett" is one. The line of 70
// letters exceeds the width of the view, and the last line has no line end.
const std::string kMarkedFile = "\r\n\x01     PERSONALITY\r\n\x02" "fett\r\nnormal\r\n" + std::string(70, 'L') + "\r\nEnde";

TEST(ShowResultFile, MarkersLetterSpacingAndTitle) {
  TempDir dir;
  HeadlessBackend s;
  s.ExpectText("Mit Pfeil- oder Bildtasten durch den Text blättern. Hilfe mit <F1>.")
      .ExpectText("Mit <ESC> oder <ENTER> Darstellung beenden. Danach kann der")
      .ExpectText("Text auf einem angeschlossenen Drucker ausgegeben werden.")
      .ExpectText("═Testergebnis im Bereich Politik und Gesellschaft═")
      .ExpectText(std::string(11, ' ') + "P E R S O N A L I T Y ")  // the five blanks become ten
      .ExpectText(" fett ")
      .ExpectText(" " + std::string(65, 'L') + " ")
      .ExpectText(" Ende ")
      .ExpectNoText("LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL")
      .Esc()
      .ExpectNoText("Darstellung beenden");
  RunPrinter(s, [] {
    StoreReport(kMarkedFile);
    SetReportTitle("Testergebnis im Bereich Politik und Gesellschaft");
    ShowResultFile();
  });
}

// The view and the printout are of the report this session stored, even
// when another session has put its own in ERGEBNIS.TXT meanwhile; the
// session can tell that the file is no longer its own.
TEST(ShowResultFile, ViewAndPrintoutAreOfThisSessionsReport) {
  TempDir dir;
  FakeChannel fake;
  HeadlessBackend s;
  s.ExpectText(" meine Auswertung ").ExpectNoText("fremde Auswertung").Esc();
  RunPrinter(s, [] {
    StoreReport("meine Auswertung");
    EXPECT_TRUE(ResultFileStillStored());
    platform::ReplaceFile("ERGEBNIS.TXT", "fremde Auswertung\r\n");  // the other session's
    EXPECT_FALSE(ResultFileStillStored());
    ShowResultFile();
    printer::ResetPrinterSettings();
    PrintResultFile();
  });
  EXPECT_NE(fake.Bytes().find("meine Auswertung"), std::string::npos);
  EXPECT_EQ(fake.Bytes().find("fremde"), std::string::npos);
}

TEST(PrintResultFile, MarginWideAndBoldSequences) {
  struct Case {
    int model;
    std::string wideLine;
  };
  const printer::PrinterModel& nec = printer::PrinterModelAt(40);
  const std::string wideOn(nec.sequences[3]), wideOff(nec.sequences[4]);
  ASSERT_FALSE(wideOn.empty());
  for (const Case& c : std::vector<Case>{{1, "  P E R S O N A L I T Y "}, {40, wideOn + " PERSONALITY" + wideOff}}) {
    TempDir dir;
    FakeChannel fake;
    HeadlessBackend s;
    RunPrinter(s, [&] {
      StoreReport("\x01 PERSONALITY\r\n\x02" "fett\r\n\r\nEnde");
      printer::ResetPrinterSettings();
      printer::SetPrinterType(c.model);
      PrintResultFile();
    });
    const printer::PrinterModel& m = printer::PrinterModelAt(c.model);
    const std::string init(m.sequences[0]), boldOn(m.sequences[1]), boldOff(m.sequences[2]), spacing5(m.sequences[9]);
    EXPECT_EQ(fake.Bytes(), init + spacing5 + "        " + c.wideLine + "\r\n        " + boldOn + "fett" + boldOff +
                                "\r\n        \r\n        Ende\r\n" + init)
        << c.model;
  }
}

// Nothing stored by this session (an empty file on disk does not count).
TEST(PrintResultFile, AnEmptyFileIsNotPrinted) {
  for (bool exists : {true, false}) {
    TempDir dir;
    if (exists) TempDir::WriteFile("ERGEBNIS.TXT", "");
    FakeChannel fake;
    HeadlessBackend s;
    s.ExpectText("Fehler beim Drucken der Datei ERGEBNIS.TXT").ExpectText("Druckvorgang wird abgebrochen.").Enter();
    RunPrinter(s, [] {
      ResetResultCounters();
      PrintResultFile();
    });
    EXPECT_EQ(fake.opens, 0);
  }
}

}  // namespace
}  // namespace zor::evaluation
