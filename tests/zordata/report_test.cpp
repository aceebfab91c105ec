#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "analyse/evaluation/report_records.h"
#include "analyse/testrun/key_stream.h"
#include "platform/cp437.h"
#include "tests/support/temp_dir.h"
#include "tools/zordata/report_source.h"

namespace zor::zordata {
namespace {

using namespace zor::literals;
using zor::testing::TempDir;

struct Compiled {
  int rc = 0;
  std::string messages;
  std::string index;
  std::string text;
};

// Runs one compile in the current directory and gathers all it left behind. The two files are read
// back even when the source was refused, so index and text mean something only if rc is 0.
Compiled Compile(const std::string& yaml, bool strict = false, const std::string& expect = "") {
  TempDir::WriteFile("src.yaml", yaml);
  std::ostringstream err;
  Compiled c;
  c.rc = CompileReport("src.yaml", ".", strict, expect, err);
  c.messages = err.str();
  c.index = TempDir::ReadFile("EXTINT.I");
  c.text = TempDir::ReadFile("EXTINT.W");
  return c;
}

// A piece as the program sees it: length byte, descrambled text, end flag.
struct Piece {
  std::string text;
  bool end;
  friend bool operator==(const Piece&, const Piece&) = default;
};
// A record has 67 bytes: the length at 0, up to 65 bytes of text from 1, the end flag at 66. Each
// text is descrambled with the same unchanged stream, so records do not depend on one another. An
// incomplete record at the end is ignored, which is why callers also check the size.
std::vector<Piece> Pieces(const std::string& w) {
  const auto stream = testrun::KeyStreamForSeed(testrun::ScrambleSeed());
  std::vector<Piece> out;
  for (std::size_t at = 0; at + 67 <= w.size(); at += 67) {
    // Without the cast, a length byte above 127 could turn negative where char is signed, and then
    // into a huge count for substr.
    std::string text = w.substr(at + 1, static_cast<unsigned char>(w[at]));
    testrun::DescrambleText(text, stream);
    out.push_back({text, w[at + 66] != 0});
  }
  return out;
}

std::string IndexBytes(std::initializer_list<std::array<int, 3>> records) {
  std::string out;
  for (const auto& [block, first, count] : records) {
    // Eight bytes per record, low byte first: 300 is 0x012C and gives 2C 01. Negative values work
    // too, as the narrowing to char keeps the low eight bits: -3 gives FD FF.
    const int b[8] = {block & 0xFF, block >> 8, first & 0xFF, (first >> 8) & 0xFF, 0, 0, count & 0xFF, count >> 8};
    for (int v : b) out.push_back(static_cast<char>(v));
  }
  return out;
}

TEST(ReportTexts, ParagraphsBecomePiecesWithTheirEnds) {
  TempDir dir;
  const Compiled c = Compile(R"(code: EXTINT
blocks:
  - block: 300
    text: |
      Erster Absatz, zwei Zeilen,
      die eine werden.

      Zweiter Absatz: Größe.
  - block: 1
    end: true
    text: Allein.
  - block: 32767
    text: |
      Ohne Ende.
)");
  ASSERT_EQ(c.rc, 0) << c.messages;
  // Records follow the order of the source, not the block numbers. Block 300 has two paragraphs
  // and takes pieces 0 and 1, so block 1 starts at 2 and block 32767 at 3.
  EXPECT_EQ(c.index, IndexBytes({{300, 0, 2}, {1, 2, 1}, {32767, 3, 1}}));
  ASSERT_EQ(c.text.size(), 4u * 67);
  // A paragraph followed by another in its block has its end flag set; the last one has it only
  // with "end: true". Hence block 300 ends open while block 1 is closed.
  const std::vector<Piece> expected = {
      {"Erster Absatz, zwei Zeilen, die eine werden.", true},
      {platform::Utf8ToCp437("Zweiter Absatz: Größe."), false},
      {"Allein.", true},
      {"Ohne Ende.", false},
  };
  EXPECT_EQ(Pieces(c.text), expected);
  // Stored scrambled, with zeros behind the text.
  EXPECT_NE(c.text.substr(1, 44), expected[0].text);
  // The first text has 44 characters, so the remaining 65 - 44 = 21 bytes of the text field must
  // be zero and not scrambled.
  EXPECT_EQ(c.text.substr(1 + 44, 65 - 44), std::string(65 - 44, '\0'));
}

// Words are added as long as the piece, with one blank between words, stays within the width.
// "eins zwei" has 9 characters and fits a width of 9; at 8 no two neighbours fit, so each word
// stands alone. A word is never split, even if it is longer than the width.
TEST(ReportTexts, CutsAtBlanksIntoPiecesOfTheWidth) {
  const std::string w65(65, 'a');
  const std::string w30(30, 'b');
  const std::string w34(34, 'c');
  struct Case {
    std::string paragraph;
    std::size_t width;
    std::vector<std::string> pieces;
  };
  const std::vector<Case> cases = {
      {w65, 65, {w65}},
      {w30 + " " + w34, 65, {w30 + " " + w34}},            // exactly 65 with the blank
      {w30 + " " + w34 + "x", 65, {w30, w34 + "x"}},       // 66: the last word moves on
      {"a " + w65 + " b", 65, {"a", w65, "b"}},
      {"  viele   Leerzeichen  ", 65, {"viele Leerzeichen"}},  // blanks collapse
      {"eins zwei drei vier", 9, {"eins zwei", "drei vier"}},
      {"eins zwei drei vier", 8, {"eins", "zwei", "drei", "vier"}},
      {"eins zwei drei vier", 3, {"eins", "zwei", "drei", "vier"}},  // a longer word stands alone
  };
  for (const Case& c : cases) EXPECT_EQ(CutParagraph(c.paragraph, c.width), c.pieces) << c.paragraph;
}

TEST(ReportTexts, PiecesLeaveRoomForTheLongestWord) {
  // 65 less the longest word of the whole source, as texts of one block run
  // on into the next; at least the longest word.
  struct Case {
    std::vector<std::string> paragraphs;
    std::size_t width;
  };
  // The first long word has 26 letters and stands in the second block, so all blocks must be
  // searched: 65 - 26 = 39. With 40 letters the difference would be 25, less than the word itself,
  // so the width is 40. With 65 it would be 0, and the word again sets the width.
  const std::vector<Case> cases = {
      {{"kurz", "Verantwortungsbereitschaft ist"}, 65 - 26},
      {{std::string(40, 'x')}, 40},
      {{std::string(65, 'x')}, 65},
  };
  for (const Case& c : cases) {
    ReportSource report;
    report.blocks.push_back({1, {c.paragraphs[0]}, false});
    for (std::size_t i = 1; i < c.paragraphs.size(); ++i) report.blocks.push_back({2, {c.paragraphs[i]}, false});
    EXPECT_EQ(PieceWidth(report), c.width);
  }
}

TEST(ReportTexts, RefusesWithFileAndLine) {
  struct Case {
    std::string blocks;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"  - block: 5\n    text: a\n  - block: 5\n    text: b\n",
       "src.yaml:5: Block 5 ist doppelt (zuerst in Zeile 3)"},
      {"  - block: 0\n    text: a\n", "src.yaml:3: Blocknummer 0 liegt nicht zwischen 1 und 32767"},
      {"  - block: 32768\n    text: a\n", "src.yaml:3: Blocknummer 32768 liegt nicht zwischen 1 und 32767"},
      {"  - block: 1\n    text: |\n      gut\n      " + std::string(66, 'x') + " da\n",
       "src.yaml:6: das Wort \"" + std::string(66, 'x') + "\" hat 66 Zeichen"},
      {"  - block: 1\n    text: |\n      gut\n      „Zitat“\n", "src.yaml:6: das Zeichen \"„\""},
      {"  - block: 1\n    text: |\n      ein\ttab\n", "src.yaml:5: Tabulator im Text"},
      {"  - block: 1\n", "src.yaml:3: der Block hat keinen Text"},
      {"  - block: 1\n    text: \"\"\n", "src.yaml:4: der Text des Blocks ist leer"},
      {"  - block: 1\n    end: ja\n    text: a\n", "src.yaml:4: end: true oder false erwartet"},
      {"  - block: 1\n    txet: a\n", "src.yaml:4: unbekannter Schlüssel \"txet\""},
      {"  - text: a\n", "src.yaml:3: der Textblock hat keine Nummer"},
  };
  for (const Case& c : cases) {
    // A new directory for each case, so that the checks for absent output cannot be upset by files
    // of another case.
    TempDir dir;
    const Compiled r = Compile("code: EXTINT\nblocks:\n" + c.blocks);
    EXPECT_EQ(r.rc, 1) << c.blocks;
    EXPECT_NE(r.messages.find(c.message), std::string::npos) << r.messages;
    EXPECT_FALSE(TempDir::Exists("EXTINT.I"));
    EXPECT_FALSE(TempDir::Exists("EXTINT.W"));
  }
}

// A look-alike that CP437 lacks is refused with what to write instead, where
// something plainly fits.
TEST(ReportTexts, NamesTheReplacementThatFitsTheCharacter) {
  struct Case {
    std::string text;
    std::string hint;  // "" for none
  };
  const std::vector<Case> cases = {
      {"„Zitat“", "bitte stattdessen \" schreiben"},
      {"’s", "bitte stattdessen ' schreiben"},
      {"eins – zwei", "bitte stattdessen - schreiben"},
      {"und so…", "bitte stattdessen ... schreiben"},
      {"10 €", "bitte stattdessen EUR schreiben"},
      {"Søren", ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const Compiled r = Compile("code: EXTINT\nblocks:\n  - block: 1\n    text: " + c.text + "\n");
    EXPECT_EQ(r.rc, 1) << c.text;
    EXPECT_NE(r.messages.find("src.yaml:4: das Zeichen"), std::string::npos) << r.messages;
    if (c.hint.empty()) {
      EXPECT_EQ(r.messages.find("bitte"), std::string::npos) << r.messages;
    } else {
      EXPECT_NE(r.messages.find(c.hint), std::string::npos) << r.messages;
    }
  }
}

// A word of more than 32 characters is compiled, with a warning on its line.
TEST(ReportTexts, WarnsOfAWordLongerThan32) {
  for (const std::size_t length : {32u, 33u, 65u}) {
    TempDir dir;
    const std::string word(length, 'w');
    const Compiled r = Compile("code: EXTINT\nblocks:\n  - block: 1\n    text: |\n      kurz\n      " + word + "\n");
    EXPECT_EQ(r.rc, 0) << r.messages;
    const std::string warning = "src.yaml:6: Warnung: das Wort \"" + word + "\" hat " + std::to_string(length) + " Zeichen";
    EXPECT_EQ(r.messages.find(warning) != std::string::npos, length > 32) << r.messages;
    EXPECT_EQ(r.messages.find("Warnung") != std::string::npos, length > 32) << r.messages;
  }
}

TEST(ReportTexts, CodeMustBeTheTestTheBuildNames) {
  TempDir dir;
  const std::string yaml = "code: EXTINT\nblocks:\n  - block: 1\n    text: a\n";
  EXPECT_EQ(Compile(yaml, true, "SEX").rc, 1);
  EXPECT_EQ(Compile(yaml, true, "EXTINT").rc, 0);
  TempDir::WriteFile("src.yaml", "code: NEU\nblocks:\n  - block: 1\n    text: a\n");
  std::ostringstream err;
  // The message is only a warning, yet the result is 1 because the strict argument is true.
  EXPECT_EQ(CompileReport("src.yaml", ".", true, "", err), 1);
  EXPECT_NE(err.str().find("src.yaml:1: Warnung: das Programm kennt keinen Test NEU"), std::string::npos);
}

TEST(ReportTexts, DecompiledSourceCompilesToTheSameBytes) {
  TempDir dir;
  std::string longParagraph;
  for (int i = 0; i < 40; ++i) longParagraph += "Wörter, die \"zitiert\" werden: # kein Kommentar - ";
  const Compiled first = Compile("code: EXTINT\nblocks:\n  - block: 12\n    text: |\n      " + longParagraph +
                                 "\n\n      Größe ░▒▓ daß.\n\n      Dritter.\n  - block: 13\n    end: true\n"
                                 "    text: \"Eins\\n\\nZwei\"\n");
  ASSERT_EQ(first.rc, 0) << first.messages;
  std::ostringstream err;
  ASSERT_EQ(DecompileReport(".", "EXTINT", "back.yaml", err), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  std::filesystem::create_directory("again");
  ASSERT_EQ(CompileReport("back.yaml", "again", true, "EXTINT", err), 0) << err.str();
  EXPECT_EQ(TempDir::ReadFile("again/EXTINT.I"), first.index);
  EXPECT_EQ(TempDir::ReadFile("again/EXTINT.W"), first.text);
}

TEST(ReportTexts, DecompilerSaysWhatDoesNotComeBack) {
  const auto stream = testrun::KeyStreamForSeed(testrun::ScrambleSeed());
  // Plain text goes through DescrambleText to become scrambled, which relies on the same call
  // working in both directions.
  auto piece = [&](std::string text, bool end) {
    testrun::DescrambleText(text, stream);
    return evaluation::WriteTextRecord({text, end});
  };
  const std::string w = piece("Eins", true) + piece("Zwei", false);
  struct Case {
    std::string index;
    std::string text;
    std::string note;  // "" for none
  };
  // The text file holds records 0 and 1 only. An entry with first 1 and count 5 therefore reaches
  // past its end. All these oddities still decode without an error and are reported as notes; only
  // the first case, where the index covers both records exactly once, gives none.
  const std::vector<Case> cases = {
      {IndexBytes({{1, 0, 1}, {2, 1, 1}}), w, ""},
      {IndexBytes({{1, 0, 1}, {1, 1, 1}}), w, "nur der letzte Eintrag zählt"},
      {IndexBytes({{1, 1, 5}}), w, "liegen nicht ganz in EXTINT.W"},
      {IndexBytes({{1, 0, -3}}), w, "keinen Text"},
      {IndexBytes({{-4, 0, 1}}), w, "nicht zwischen 1 und 32767"},
      {IndexBytes({{1, 0, 1}}), w, "andere Bytes"},  // a record nobody reads
  };
  for (const Case& c : cases) {
    const ReportDecodeResult r = DecodeReportFiles("EXTINT", c.index, c.text);
    EXPECT_TRUE(r.errors.empty());
    std::string notes;
    for (const std::string& n : r.notes) notes += n + "\n";
    if (c.note.empty()) {
      EXPECT_EQ(notes, "");
    } else {
      EXPECT_NE(notes.find(c.note), std::string::npos) << notes;
    }
  }
  // Sizes that do not divide into whole records are errors, not notes: 7 bytes are short of one
  // 8-byte index record, and one extra byte breaks the 67-byte grid of the text file.
  EXPECT_FALSE(DecodeReportFiles("EXTINT", "1234567", w).errors.empty());
  EXPECT_FALSE(DecodeReportFiles("EXTINT", "", w + "x").errors.empty());
}

}  // namespace
}  // namespace zor::zordata
