/*
 * Checks the help compiler against bytes written out by hand, and the decoder on a round trip and
 * on damaged files. CompileHelp turns YAML into an index of 86-byte records, one per topic, and a
 * text file of 77-byte records, one per title or text line. Messages are matched by the source
 * line they name, so adding or removing a line in a YAML text here changes what is expected. File
 * names are relative, so a TempDir has to exist before anything is compiled.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/cp437.h"
#include "tests/support/temp_dir.h"
#include "tools/zordata/help_source.h"
#include "tools/zordata/source.h"

namespace zor::zordata {
namespace {

using namespace zor::literals;
using zor::testing::TempDir;

// Takes ints so that values above 127, such as 0xE8, can be listed without a narrowing error; zero
// bytes stay in the string.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

struct Compiled {
  int rc = 0;
  std::string messages;
  std::string hix;
  std::string hlp;
};

// Writes to the current directory, so a second call in one test overwrites the source and can
// still find the output of the first. After an error there may be no files to read, so check rc
// before relying on hix and hlp.
Compiled Compile(const std::string& yaml, bool strict = false, const std::string& base = "T") {
  TempDir::WriteFile("src.yaml", yaml);
  std::ostringstream err;
  Compiled c;
  c.rc = CompileHelp("src.yaml", ".", base, strict, err);
  c.messages = err.str();
  c.hix = TempDir::ReadFile(base + ".HIX");
  c.hlp = TempDir::ReadFile(base + ".HLP");
  return c;
}

TEST(HelpFiles, RecordLayoutOfTinyFixture) {
  TempDir dir;
  const Compiled c = Compile(R"(topics:
  - context: 7
    title: Größe
    see: [65000]
    text: |
      Zeile eins
      Zwei
  - context: 65000
    title: Ende
)");
  ASSERT_EQ(c.rc, 0) << c.messages;
  ASSERT_EQ(c.hix.size(), 2u * 86);
  ASSERT_EQ(c.hlp.size(), 4u * 77);

  std::string first(86, '\0');
  // Numbers are stored low byte first. The line count includes the title: two text lines give 3,
  // and the next topic's text therefore starts at record 3.
  first.replace(0, 8, Bytes({7, 0, 0, 0, 0, 0, 3, 1}));  // context, text record 0, 3 lines, 1 ref
  // The source names context 65000, but the file stores the position of that topic's index record,
  // counted from 0.
  first.replace(34, 4, Bytes({1, 0, 0, 0}));             // reference 1 → index record 1
  EXPECT_EQ(c.hix.substr(0, 86), first);
  std::string second(86, '\0');
  second.replace(0, 8, Bytes({0xE8, 0xFD, 3, 0, 0, 0, 1, 0}));  // 65000, text record 3, title only
  EXPECT_EQ(c.hix.substr(86), second);

  auto record = [](std::string_view text) {
    std::string r(77, '\0');
    r[0] = static_cast<char>(text.size());
    r.replace(1, text.size(), text);
    return r;
  };
  // The length byte counts CP437 characters: 5 for this title, though its UTF-8 form in the source
  // takes 7 bytes.
  EXPECT_EQ(c.hlp.substr(0, 77), record("Größe"_cp));
  EXPECT_EQ(static_cast<unsigned char>(c.hlp[3]), 0x94);  // ö in CP437
  EXPECT_EQ(c.hlp.substr(77, 77), record("Zeile eins"));
  EXPECT_EQ(c.hlp.substr(154, 77), record("Zwei"));
  EXPECT_EQ(c.hlp.substr(231, 77), record("Ende"));
}

TEST(HelpFiles, DecompiledSourceCompilesToTheSameBytes) {
  TempDir dir;
  const std::string full76(76, 'x');
  // Gathers what a YAML writer can easily lose: quotes and backslashes, leading blanks, a line of
  // blanks only, a line that looks like a comment or a key, empty lines at the end, an empty
  // title. It also takes the limits of 76 characters and nine references, with references to
  // topics that come later in the file.
  const Compiled c = Compile(R"(topics:
  - context: 0
    title: "Titel mit \"Anführung\" und \\ Schrägstrich"
    see: [1, 2, 3, 4, 5, 6, 7, 8, 9]
    text: |2+
        beginnt eingerückt
      ☺ ♥ ► ◄ ⌂ ß µ ░▒▓ ═║╔
         
      )" + full76 + R"(
      # kein Kommentar

  - context: 1
    title: Leer
  - context: 2
    title: Nur leere Zeilen
    text: ["", ""]
  - context: 3
    title: ""
    text: |
      a
  - context: 4
    title: Vier
    text: |
      vier: mit Doppelpunkt
  - {context: 5, title: Fünf}
  - {context: 6, title: Sechs}
  - {context: 7, title: Sieben}
  - context: 8
    title: Acht
    see: [0]
  - context: 9
    title: Neun
)");
  ASSERT_EQ(c.rc, 0) << c.messages;
  std::ostringstream err;
  ASSERT_EQ(DecompileHelp(".", "T", "back.yaml", err), 0) << err.str();
  EXPECT_EQ(err.str(), "");  // nothing that would not come back
  std::filesystem::create_directory("again");
  ASSERT_EQ(CompileHelp("back.yaml", "again", "T", true, err), 0)
      << err.str() << TempDir::ReadFile("back.yaml");
  EXPECT_EQ(TempDir::ReadFile("again/T.HIX"), c.hix);
  EXPECT_EQ(TempDir::ReadFile("again/T.HLP"), c.hlp);
}

struct ErrorCase {
  const char* what;
  const char* yaml;
  const char* expected;  // the whole "file:line: message" start
};
// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.what; }

class HelpErrors : public ::testing::TestWithParam<ErrorCase> {};

// An error must leave neither file behind, not even the index alone. The new directory for each
// case rules out leftovers.
TEST_P(HelpErrors, NamesFileAndLine) {
  TempDir dir;
  const Compiled c = Compile(GetParam().yaml);
  EXPECT_EQ(c.rc, 1);
  EXPECT_NE(c.messages.find(GetParam().expected), std::string::npos) << c.messages;
  EXPECT_FALSE(TempDir::Exists("T.HIX"));
  EXPECT_FALSE(TempDir::Exists("T.HLP"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpErrors,
    ::testing::Values(
        ErrorCase{"LineOf77", R"(topics:
  - context: 1
    title: A
    text: |
      kurz
      äöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüäöüab
)",
                  "src.yaml:6: die Zeile hat 77 Zeichen, erlaubt sind höchstens 76"},
        ErrorCase{"LineOf77InList", R"(topics:
  - context: 1
    title: A
    text:
      - kurz
      - "12345678901234567890123456789012345678901234567890123456789012345678901234567"
)",
                  "src.yaml:6: die Zeile hat 77 Zeichen"},
        ErrorCase{"ReferenceWithoutTopic", R"(topics:
  - context: 1
    title: A
    see: [1,
          42]
)",
                  "src.yaml:5: Querverweis auf Kontext 42, zu dem es kein Thema gibt"},
        ErrorCase{"DuplicateContext", R"(topics:
  - context: 3
    title: A
  - title: B
    context: 3
)",
                  "src.yaml:5: Kontext 3 ist doppelt vergeben (zuerst in Zeile 2)"},
        ErrorCase{"TenReferences", R"(topics:
  - context: 1
    title: A
    see: [1, 1, 1, 1, 1, 1, 1, 1, 1, 1]
)",
                  "src.yaml:4: das Thema hat 10 Querverweise, erlaubt sind höchstens neun"},
        ErrorCase{"NoCp437Form", R"(topics:
  - context: 1
    title: A
    text: |
      gut
      ein Schneemann ☃ hier
)",
                  "src.yaml:6: das Zeichen \"☃\" (Zeichen 16) hat keine CP437-Form"},
        ErrorCase{"NoCp437FormInTitle", R"(topics:
  - context: 1
    title: Zeichen ✓
)",
                  "src.yaml:3: das Zeichen \"✓\""},
        ErrorCase{"TitleTooLong", R"(topics:
  - context: 1
    title: 12345678901234567890123456789012345678901234567890123456789012345678901234567
)",
                  "src.yaml:3: der Titel hat 77 Zeichen, erlaubt sind höchstens 76"},
        ErrorCase{"Tab", "topics:\n  - context: 1\n    title: A\n    text: |\n      a\tb\n",
                  "src.yaml:5: Tabulator im Text"},
        ErrorCase{"MissingTitle", "topics:\n  - context: 1\n", "src.yaml:2: das Thema hat keinen Titel"},
        ErrorCase{"UnknownKey", "topics:\n  - context: 1\n    title: A\n    siehe: [1]\n",
                  "src.yaml:4: unbekannter Schlüssel \"siehe\""},
        ErrorCase{"ContextNotANumber", "topics:\n  - context: eins\n    title: A\n",
                  "src.yaml:2: Kontext: \"eins\" ist keine ganze Zahl"},
        ErrorCase{"ContextOutOfRange", "topics:\n  - context: 65536\n    title: A\n",
                  "src.yaml:2: Kontext 65536 liegt nicht zwischen 0 und 65535"},
        ErrorCase{"YamlSyntax", "topics:\n  - context: [1\n", "src.yaml:"},
        ErrorCase{"NoTopics", "themen: []\n", "src.yaml:1: die Datei braucht eine Liste \"topics:\""}),
    [](const auto& info) { return std::string(info.param.what); });

// Each limit at its edge and one past it: the title (67 shown, 76 stored),
// the line width, the references, the 20 rows of the window and the stored
// lines, the context number.
TEST(HelpFiles, EachLimitAtItsEdgeAndOnePast) {
  const struct {
    const char* what;
    std::size_t title, lines, width, references;
    long context;
    int rc;
    const char* message;  // "" for none at all
  } cases[] = {
      {"title 67", 67, 1, 1, 0, 1, 0, ""},
      {"title 68", 68, 1, 1, 0, 1, 0, "src.yaml:3: Warnung: der Titel hat 68 Zeichen; in der Kopfzeile stehen nur 67"},
      {"title 76", 76, 1, 1, 0, 1, 0, "src.yaml:3: Warnung: der Titel hat 76 Zeichen"},
      {"title 77", 77, 1, 1, 0, 1, 1, "src.yaml:3: der Titel hat 77 Zeichen, erlaubt sind höchstens 76"},
      {"line 76", 1, 1, 76, 0, 1, 0, ""},
      {"line 77", 1, 1, 77, 0, 1, 1, "src.yaml:6: die Zeile hat 77 Zeichen, erlaubt sind höchstens 76"},
      {"9 references", 1, 1, 1, 9, 1, 0, ""},
      {"10 references", 1, 1, 1, 10, 1, 1, "src.yaml:4: das Thema hat 10 Querverweise, erlaubt sind höchstens neun"},
      {"20 rows", 1, 20, 1, 0, 1, 0, ""},
      {"21 rows", 1, 21, 1, 0, 1, 0, "src.yaml:26: Warnung: ab hier wird der Text nicht mehr angezeigt"},
      {"15 rows and 3 references", 1, 15, 1, 3, 1, 0, ""},
      {"15 rows and 4 references", 1, 15, 1, 4, 1, 0, "src.yaml:2: Warnung: nicht alle Querverweise passen"},
      {"254 lines", 1, 254, 1, 0, 1, 0, "Warnung: ab hier"},
      {"255 lines", 1, 255, 1, 0, 1, 1, "src.yaml:260: ein Thema hat höchstens 254 Textzeilen"},
      {"context 65535", 1, 1, 1, 0, 65535, 0, ""},
      {"context 65536", 1, 1, 1, 0, 65536, 1, "src.yaml:2: Kontext 65536 liegt nicht zwischen 0 und 65535"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string yaml = "topics:\n  - context: " + std::to_string(c.context) + "\n    title: " +
                       std::string(c.title, 'T') + "\n    see: [";
    for (std::size_t k = 0; k < c.references; ++k) yaml += k == 0 ? "1" : ", 1";
    yaml += "]\n    text: |\n";
    for (std::size_t k = 0; k < c.lines; ++k) yaml += "      " + std::string(c.width, 'x') + "\n";
    // The generated references all name context 1, so that topic has to exist. Coming last, it
    // does not shift the line numbers in the table.
    if (c.context != 1) yaml += "  - context: 1\n    title: Ziel\n";
    const Compiled got = Compile(yaml);
    EXPECT_EQ(got.rc, c.rc) << got.messages;
    // An empty string is found in any text, so silence needs its own comparison.
    if (*c.message == '\0') {
      EXPECT_EQ(got.messages, "");
    } else {
      EXPECT_NE(got.messages.find(c.message), std::string::npos) << got.messages;
    }
  }
}

TEST(HelpFiles, TextTheWindowCannotShowIsAWarningAndFailsStrict) {
  TempDir dir;
  std::string yaml = "topics:\n  - context: 1\n    title: Lang\n    text: |\n";
  for (int i = 1; i <= 21; ++i) yaml += "      Zeile " + std::to_string(i) + "\n";
  Compiled c = Compile(yaml);
  EXPECT_EQ(c.rc, 0);
  EXPECT_NE(c.messages.find("src.yaml:25: Warnung: ab hier wird der Text nicht mehr angezeigt"),
            std::string::npos) << c.messages;
  EXPECT_EQ(c.hix[6], 22);  // all lines are still written
  // Without this the index from the first, successful compile would still be there and the Exists
  // check below would fail.
  std::filesystem::remove("T.HIX");
  c = Compile(yaml, true);
  EXPECT_EQ(c.rc, 1);
  EXPECT_FALSE(TempDir::Exists("T.HIX"));

  // 15 text lines leave room for the blank row, the heading and three references only.
  yaml = "topics:\n  - context: 1\n    title: Knapp\n    see: [1, 1, 1, 1]\n    text: |\n";
  for (int i = 1; i <= 15; ++i) yaml += "      Zeile\n";
  c = Compile(yaml);
  EXPECT_NE(c.messages.find("src.yaml:2: Warnung: nicht alle Querverweise passen"), std::string::npos)
      << c.messages;
}

TEST(HelpFiles, OddlyShapedSourcesAreErrorsNotCrashes) {
  TempDir dir;
  // An empty topic list is an error as well, and so is a title that ends in the middle of a UTF-8
  // sequence.
  for (const char* yaml : {"", "5", "[1, 2]", "topics: 5", "topics: {a: 1}", "topics: [5]",
                           "topics: [[1]]", "topics:\n  - context:\n    title:\n",
                           "topics:\n  - context: {a: 1}\n    title: [x]\n    text: {b: 2}\n",
                           "topics:\n  - context: 1\n    title: A\n    see: 5\n",
                           "topics:\n  - context: 1\n    title: A\n    see: [[1], {a: 1}, x]\n",
                           "topics:\n  - context: 1\n    title: A\n    text: [[a], {b: 1}]\n",
                           "topics: []\n", "\xff\xfe\x00", "topics:\n  - context: 1\n    title: \"\xc3\"\n"}) {
    SCOPED_TRACE(yaml);
    Compiled c;
    // Should Compile throw, c keeps its initial rc of 0 and the next check fails too, while the
    // loop goes on to the remaining sources.
    EXPECT_NO_THROW(c = Compile(yaml));
    EXPECT_EQ(c.rc, 1);
    EXPECT_NE(c.messages.find("src.yaml"), std::string::npos) << c.messages;
  }
}

TEST(HelpFiles, DecoderRejectsDamagedFiles) {
  // The smallest valid pair: one topic with context 0 whose only line is an empty title. Each copy
  // below departs from it in one respect.
  std::string hix(86, '\0');
  std::string hlp(77, '\0');
  hix[6] = 1;
  ASSERT_TRUE(DecodeHelpFiles(hix, hlp).errors.empty());

  EXPECT_FALSE(DecodeHelpFiles(hix.substr(0, 85), hlp).errors.empty());  // cut index

  std::string beyond = hix;
  beyond[6] = 2;  // the topic claims a line the text file does not have
  EXPECT_FALSE(DecodeHelpFiles(beyond, hlp).errors.empty());

  std::string badRef = hix;
  badRef[7] = 1;
  badRef[34] = 5;  // only index record 0 exists
  EXPECT_FALSE(DecodeHelpFiles(badRef, hlp).errors.empty());

  std::string badLength = hlp;
  // Only 76 bytes follow the length byte, so 77 would reach past the record.
  badLength[0] = 77;
  EXPECT_FALSE(DecodeHelpFiles(hix, badLength).errors.empty());

  std::string filler = hix;
  filler[10] = 'x';  // bytes the viewer ignores: readable, but noted
  const HelpDecodeResult r = DecodeHelpFiles(filler, hlp);
  EXPECT_TRUE(r.errors.empty());
  EXPECT_FALSE(r.notes.empty());
}

}  // namespace
}  // namespace zor::zordata
