#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "analyse/evaluation/report_texts.h"
#include "analyse/evaluation/result_file.h"
#include "platform/cp437.h"
#include "tests/evaluation/fixtures.h"
#include "tests/support/session.h"
#include "tools/zordata/report_source.h"

namespace zor::evaluation {
namespace {

using testing::CrLfLines;
using testing::FixtureBlock;
using testing::WriteNumberTexts;
using testing::WriteReportFiles;
using zor::testing::TempDir;

// What the body writes into ERGEBNIS.TXT, line by line.
std::vector<std::string> Written(const std::function<void()>& body) {
  ResetResultCounters();
  EXPECT_TRUE(CreateResultFile());
  body();
  EXPECT_TRUE(CloseResultFile());
  return CrLfLines(TempDir::ReadFile("ERGEBNIS.TXT"));
}

std::vector<std::string> Paragraph(const std::vector<std::string>& pieces) {
  return Written([&] {
    for (const std::string& p : pieces) AddParagraphText(p);
    EndParagraph();
  });
}

TEST(AddParagraphText, CutsAsTheLinesOfTheReportNeedIt) {
  TempDir dir;
  const std::string a30(30, 'a'), b34(34, 'b'), w9(9, 'w'), x40(40, 'x'), y10(10, 'y'), z20(20, 'z');
  std::string seven;
  for (int i = 0; i < 7; ++i) seven += (i ? " " : "") + w9;
  struct Case {
    std::vector<std::string> pieces;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      // Exactly 65: one line as it stands, then EndParagraph's empty line.
      {{a30, b34}, {a30 + " " + b34, ""}},
      // Character 66 a blank: it is dropped.
      {{a30, b34 + " x"}, {a30 + " " + b34, "x"}},
      // Back to the last blank, the blank dropped, widened from the left.
      {{seven},
       {w9 + "   " + w9 + "  " + w9 + "  " + w9 + "  " + w9 + "  " + w9, w9}},
      // Back to a hyphen, which stays.
      {{x40 + " " + y10 + "-" + z20}, {x40 + std::string(14, ' ') + y10 + "-", z20}},
      // 65 characters without a blank or hyphen are cut hard.
      {{std::string(70, 'q')}, {std::string(65, 'q'), "qqqqq"}},
      // Short pieces gather until a line is full.
      {{"eins", "zwei", "drei"}, {"eins zwei drei"}},
      {{}, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Paragraph(c.pieces), c.lines) << c.pieces.size();
}

TEST(JustifyLine, SpreadsBlanksFromTheLeft) {
  struct Case {
    std::string line;
    int width;
    std::string result;
  };
  const std::vector<Case> cases = {
      {"a b c", 9, "a   b   c"},
      {"a b c", 8, "a   b  c"},
      {"a  b", 7, "a     b"},  // each blank of the line is a gap
      {"abc", 65, "abc"},      // no blank: left as it is
      {std::string(65, 'x'), 65, std::string(65, 'x')},
      {std::string(70, 'x') + " y", 65, std::string(70, 'x') + " y"},
  };
  for (Case c : cases) {
    std::string line = c.line;
    JustifyLine(line, c.width);
    EXPECT_EQ(line, c.result) << c.line;
  }
}

TEST(AddParagraphText, TheFortyFifthLineEndsThePage) {
  TempDir dir;
  const std::vector<std::string> lines = Written([] {
    SetReportTitle("Titel");
    for (int i = 0; i < 44; ++i) WriteResultLine("z");
    AddParagraphText(std::string(65, 'e'));
    AddParagraphText("danach");
    EndParagraph();
  });
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines[44], std::string(65, 'e'));
  EXPECT_EQ(lines[45], "");
  EXPECT_EQ(lines[46], "");
  EXPECT_EQ(lines[47], std::string(65, '\xC4'));
  EXPECT_EQ(lines[48], "Titel" + std::string(65 - 5 - 7, ' ') + "Seite 1\f");
  EXPECT_EQ(lines[49], "danach");
}

TEST(WriteTextBlock, TheLastIndexRecordOfANumberCounts) {
  TempDir dir;
  WriteReportFiles("T", {{5, {"alt"}}, {6, {"sechs", "Ende."}, true}, {5, {"neu"}}});
  const std::vector<std::string> lines = Written([] {
    OpenReportTexts("T");
    WriteTextBlock(5);
    WriteTextBlock(6);  // runs on from 5, then ends its paragraph
    WriteTextBlock(7);  // not in the index: nothing
    WriteTextBlock(5);
    EndParagraph();
    CloseReportTexts();
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"neu sechs Ende.", "neu"}));
  std::int16_t count = 99;
  EXPECT_EQ(FindTextBlock(5, count), -1);  // closed: no index
  EXPECT_EQ(count, 99);
}

// Damaged text files never crash, hang or read outside a record; what can be
// read is written, the rest of a block is skipped.
TEST(WriteTextBlock, DamagedFilesGiveWhatCanBeRead) {
  auto index = [](int block, int first, int count) { return WriteIndexRecord({static_cast<std::int16_t>(block), first, static_cast<std::int16_t>(count)}); };
  auto piece = [](std::string text, bool end, int lengthByte = -1) {
    testrun::MakeKeyStream();
    testrun::DescrambleText(text);
    std::string rec = WriteTextRecord({text, end});
    if (lengthByte >= 0) rec[0] = static_cast<char>(lengthByte);
    return rec;
  };
  const std::string two = piece("eins", false) + piece("zwei", false);
  std::string noSpace;
  for (int i = 0; i < 300; ++i) noSpace += piece(std::string(60, 'x'), false);
  struct Case {
    const char* what;
    std::string i;
    std::string w;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"empty files", "", "", {""}},
      {"short index", index(1, 0, 2).substr(0, 5), two, {""}},
      {"index with a cut-off tail", index(1, 0, 2) + "abc", two, {"eins zwei"}},
      {"first line beyond the end", index(1, 3, 1), two, {""}},
      {"first line at the end", index(1, 2, 1), two, {""}},
      {"negative first line", index(1, -1, 1), two, {""}},
      {"negative count", index(1, 0, -5), two, {""}},
      {"huge count", index(1, 1, 32767), two, {"zwei"}},
      {"text file cut short", index(1, 0, 2), two.substr(0, 100), {"eins"}},
      {"length byte above 65", index(1, 0, 1), piece(std::string(65, 'k'), true, 200), {std::string(65, 'k'), "", ""}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    TempDir::WriteFile("T.I", c.i);
    TempDir::WriteFile("T.W", c.w);
    const std::vector<std::string> lines = Written([] {
      OpenReportTexts("T");
      WriteTextBlock(1);
      EndParagraph();
      CloseReportTexts();
    });
    EXPECT_EQ(lines, c.lines) << c.what;
  }
  TempDir dir;
  TempDir::WriteFile("T.I", index(1, 0, 300));
  TempDir::WriteFile("T.W", noSpace);
  const std::vector<std::string> lines = Written([] {
    OpenReportTexts("T");
    WriteTextBlock(1);
    EndParagraph();
    CloseReportTexts();
  });
  // One line per piece, none lost (between them the page ends).
  int pieces = 0;
  for (const std::string& line : lines) pieces += line == std::string(60, 'x');
  EXPECT_EQ(pieces, 300);
}

TEST(OpenReportTexts, AMissingFileStopsTheProgram) {
  for (const char* present : {"", "T.I"}) {
    TempDir dir;
    if (*present) TempDir::WriteFile(present, "");
    platform::headless::HeadlessBackend s;
    s.ExpectText(*present ? "Kann Datei T.W nicht lesen." : "Kann Datei T.I nicht lesen.");
    const int code = zor::testing::RunSession(s, [] {
      OpenReportTexts("T");
      return 99;
    });
    EXPECT_EQ(code, 1);
  }
}

// Texts compiled by zordata come out as the report's lines: every full line
// exactly 65 wide, none wider, the words in order, also where the text of
// one block runs on into the next.
TEST(WriteTextBlock, CompiledTextsComeOutAsLinesOf65) {
  TempDir dir;
  testrun::MakeKeyStream();
  std::string text;
  const char* words[] = {"Sie", "neigen", "dazu,", "Verantwortungsbereitschaft", "zu", "zeigen", "und",
                         "Entscheidungen", "nicht", "aufzuschieben;", "das", "fällt", "auf."};
  std::vector<std::string> all;
  auto paragraph = [&](int n, int from) {
    std::string p;
    for (int k = 0; k < n; ++k) {
      const std::string w = words[(from + k * 7) % 13];
      p += (k ? " " : "") + w;
      all.push_back(platform::Utf8ToCp437(w));
    }
    return p;
  };
  const std::string a = paragraph(90, 1);
  const std::string b = paragraph(33, 4);
  const std::string c = paragraph(120, 2);
  TempDir::WriteFile("r.yaml", "code: EXTINT\nblocks:\n  - block: 1\n    text: |\n      " + a +
                                   "\n  - block: 2\n    text: |\n      " + b + "\n  - block: 3\n    text: |\n      " + c + "\n");
  std::ostringstream err;
  ASSERT_EQ(zordata::CompileReport("r.yaml", ".", true, "EXTINT", err), 0) << err.str();
  const std::vector<std::string> lines = Written([] {
    OpenReportTexts("EXTINT");
    for (int n = 1; n <= 3; ++n) WriteTextBlock(static_cast<std::int16_t>(n));
    EndParagraph();
    CloseReportTexts();
  });
  // The greedy fill of all words into lines of 65 is what the report shows.
  std::vector<std::vector<std::string>> expected(1);
  std::size_t width = 0;
  for (const std::string& w : all) {
    if (width > 0 && width + 1 + w.size() > 65) {
      expected.emplace_back();
      width = 0;
    }
    width += (width ? 1 : 0) + w.size();
    expected.back().push_back(w);
  }
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::string> got;
    std::istringstream in(lines[i]);
    for (std::string w; in >> w;) got.push_back(w);
    EXPECT_EQ(got, expected[i]) << "line " << i + 1;
    if (i + 1 < lines.size()) {
      EXPECT_EQ(lines[i].size(), 65u) << lines[i];
    } else {
      EXPECT_LE(lines[i].size(), 65u);
    }
  }
}

}  // namespace
}  // namespace zor::evaluation
