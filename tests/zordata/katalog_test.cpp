/*
 * Checks the compiler that turns a YAML source of text blocks into KATALOG.DAT, and the decoder
 * that leads back. A generated source gives each table entry its required number of lines, and
 * generated lines name their own code and number, so a misplaced block shows in the output. The
 * tests compile this source as it is, or damage one spot and expect a certain message and no
 * output file. A round trip and hand-built byte strings cover the way back.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/support/temp_dir.h"
#include "tools/zordata/katalog_source.h"

namespace zor::zordata {
namespace {

using namespace zor::literals;
using zor::testing::TempDir;

// A source with every block of the table; each line says where it belongs.
// `edit` may change the text of one block before it is written.
std::string Source(int editCode = 0, const std::vector<std::string>& editLines = {}) {
  std::string yaml = "blocks:\n";
  for (const KatalogEntry& e : KatalogTable()) {
    yaml += "  - code: " + std::to_string(e.code) + "\n    name: " + std::string(e.name) +
            "\n    text:\n";
    // The given lines replace the whole block whatever their number, so a caller can also produce
    // a wrong count. They go between double quotes unescaped, so a quote inside must already
    // arrive with its backslash.
    if (e.code == editCode) {
      for (const std::string& line : editLines) yaml += "      - \"" + line + "\"\n";
      continue;
    }
    for (std::size_t i = 0; i < e.count; ++i) {
      yaml += "      - \"Über " + std::to_string(e.code) + " Zeile " + std::to_string(i + 1) + "\"\n";
    }
  }
  return yaml;
}

std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const auto end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      // A tail without CR LF is marked so that it cannot pass for a properly ended line. A final
      // CR LF adds no empty entry, because start then equals the size and the loop stops.
      lines.push_back(bytes.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(Katalog, BlocksStandAtTheirLines) {
  TempDir dir;
  TempDir::WriteFile("k.yaml", Source());
  std::ostringstream err;
  ASSERT_EQ(CompileKatalog("k.yaml", ".", err), 0) << err.str();
  const std::string bytes = TempDir::ReadFile("KATALOG.DAT");
  const std::vector<std::string> lines = SplitCrLf(bytes);
  // Block 101 fills indexes 0 to 27, index 28 is an empty line and 201 starts at 29. The 20 lines
  // of 207 come last: 274 + 20 = 294.
  ASSERT_EQ(lines.size(), 294u);
  EXPECT_EQ(lines[0], "Über 101 Zeile 1"_cp);
  EXPECT_EQ(static_cast<unsigned char>(lines[0][0]), 0x9A);  // Ü in CP437
  EXPECT_EQ(lines[27], "Über 101 Zeile 28"_cp);
  EXPECT_EQ(lines[28], "");
  EXPECT_EQ(lines[29], "Über 201 Zeile 1"_cp);
  EXPECT_EQ(lines[111], "Über 301 Zeile 1"_cp);   // 301 follows 206, before 401
  EXPECT_EQ(lines[234], "Über 601 Zeile 1"_cp);
  EXPECT_EQ(lines[273], "Über 601 Zeile 40"_cp);
  EXPECT_EQ(lines[274], "Über 207 Zeile 1"_cp);   // 207 stands at the end
  EXPECT_EQ(lines[293], "Über 207 Zeile 20"_cp);
}

TEST(Katalog, DecompiledSourceCompilesToTheSameBytes) {
  TempDir dir;
  // Seven lines, because the compile below succeeds only with the exact count for block 202. They
  // hold what YAML could swallow or misread: leading blanks, a colon, a hash, quotes and empty
  // lines at both ends, plus one line of the full 78 characters.
  std::vector<std::string> tricky = {"", "  eingerückt: mit Doppelpunkt", "# kein Kommentar",
                                     std::string(78, '='), "Anführung \\\" und ░▒▓", "", ""};
  TempDir::WriteFile("k.yaml", Source(202, tricky));
  std::ostringstream err;
  ASSERT_EQ(CompileKatalog("k.yaml", ".", err), 0) << err.str();
  const std::string first = TempDir::ReadFile("KATALOG.DAT");
  ASSERT_EQ(DecompileKatalog("KATALOG.DAT", "back.yaml", err), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  // The second compile writes to its own directory, so the file compared at the end can only come
  // from back.yaml.
  std::filesystem::create_directory("again");
  ASSERT_EQ(CompileKatalog("back.yaml", "again", err), 0) << err.str() << TempDir::ReadFile("back.yaml");
  EXPECT_EQ(TempDir::ReadFile("again/KATALOG.DAT"), first);
}

struct ErrorCase {
  const char* what;
  int code;
  std::vector<std::string> lines;
  const char* expected;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.what; }

class KatalogErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(KatalogErrors, NamesFileAndLine) {
  TempDir dir;
  TempDir::WriteFile("k.yaml", Source(GetParam().code, GetParam().lines));
  std::ostringstream err;
  EXPECT_EQ(CompileKatalog("k.yaml", ".", err), 1);
  EXPECT_NE(err.str().find(GetParam().expected), std::string::npos) << err.str();
  EXPECT_FALSE(TempDir::Exists("KATALOG.DAT"));
}

// Block 101 is the first: its text lines stand on file lines 5 and on.
INSTANTIATE_TEST_SUITE_P(
    Cases, KatalogErrors,
    ::testing::Values(
        ErrorCase{"TooFewLines", 101, std::vector<std::string>(27, "x"),
                  "k.yaml:31: \"Allgemeines\" (Code 101) hat 27 Zeilen, verlangt sind genau 28"},
        ErrorCase{"TooManyLines", 101, std::vector<std::string>(29, "x"),
                  "k.yaml:33: \"Allgemeines\" (Code 101) hat 29 Zeilen, verlangt sind genau 28"},
        ErrorCase{"LineOf79", 101,
                  [] {
                    std::vector<std::string> v(28, "x");
                    v[2] = std::string(76, 'x') + "äöü";
                    return v;
                  }(),
                  "k.yaml:7: die Zeile hat 79 Zeichen, erlaubt sind höchstens 78"},
        ErrorCase{"NoCp437Form", 101,
                  [] {
                    std::vector<std::string> v(28, "x");
                    v[0] = "Preis: 5 ₹";
                    return v;
                  }(),
                  "k.yaml:5: das Zeichen \"₹\" (Zeichen 10) hat keine CP437-Form"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Katalog, CodesMustMatchTheTable) {
  TempDir dir;
  const std::string valid = Source();
  struct Case {
    std::string yaml;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {[&] {
         std::string y = valid;
         // Old and new text are both 9 bytes, so no line moves. If the code were not found,
         // replace would throw std::out_of_range instead of testing an unchanged source.
         y.replace(y.find("code: 203"), 9, "code: 208");
         return y;
       }(),
       "den Code 208 kennt der Katalog nicht"},
      {[&] {
         std::string y = valid;
         y.replace(y.find("code: 203"), 9, "code: 202");
         return y;
       }(),
       "Code 202 kommt doppelt vor (zuerst in Zeile"},
      {[&] {
         std::string y = valid;
         // The same edit as in the case before: one wrong code yields two messages, the duplicate
         // 202 and the missing 203.
         y.replace(y.find("code: 203"), 9, "code: 202");
         return y;
       }(),
       "k.yaml:2: es fehlt der Eintrag 203 (\"Mauerbrecher\")"},
      {[&] {
         std::string y = valid;
         // The length comes from size() because replace counts bytes, and the umlaut takes two of
         // them in UTF-8.
         y.replace(y.find("name: Malbär"), std::string("name: Malbär").size(), "name: Malbaer");
         return y;
       }(),
       "Code 301 gehört zu \"Malbär\", nicht zu \"Malbaer\""},
  };
  for (const Case& c : cases) {
    TempDir::WriteFile("k.yaml", c.yaml);
    std::ostringstream err;
    EXPECT_EQ(CompileKatalog("k.yaml", ".", err), 1);
    EXPECT_NE(err.str().find(c.expected), std::string::npos) << err.str();
  }
  EXPECT_FALSE(TempDir::Exists("KATALOG.DAT"));
}

TEST(Katalog, DecoderNeedsTheLayout) {
  std::string good;
  for (int i = 1; i <= 294; ++i) good += (i == 29 ? std::string() : "Zeile " + std::to_string(i)) + "\r\n";
  KatalogDecodeResult r = DecodeKatalog(good);
  ASSERT_TRUE(r.errors.empty());
  ASSERT_EQ(r.blocks.size(), KatalogTable().size());
  EXPECT_EQ(r.blocks[7].code, 207);
  EXPECT_EQ(r.blocks[7].lines.front(), "Zeile 275");
  EXPECT_TRUE(r.notes.empty());

  EXPECT_FALSE(DecodeKatalog(good.substr(0, good.size() - 11)).errors.empty());  // 293 lines
  EXPECT_FALSE(DecodeKatalog(good + "mehr\r\n").errors.empty());                 // 295 lines
  std::string line29 = good;
  line29.insert(line29.find("\r\n\r\n") + 2, "x");
  EXPECT_FALSE(DecodeKatalog(line29).errors.empty());
  std::string wide = good;
  wide.insert(0, std::string(80, 'x'));
  EXPECT_FALSE(DecodeKatalog(wide).errors.empty());

  std::string lfOnly;
  for (int i = 1; i <= 294; ++i) lfOnly += (i == 29 ? std::string() : "Zeile") + "\n";
  r = DecodeKatalog(lfOnly);
  EXPECT_TRUE(r.errors.empty());
  EXPECT_FALSE(r.notes.empty());  // readable, but would come back with CR LF
}

}  // namespace
}  // namespace zor::zordata
