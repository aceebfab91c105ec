// The content in data/ compiles, without a single warning, and has every
// topic the programs ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"
#include "tools/zordata/help_source.h"
#include "tools/zordata/katalog_source.h"

namespace zor::zordata {
namespace {

using zor::testing::TempDir;

const std::string kData = ZOR_DATA_DIR;

std::vector<HelpTopic> CompiledTopics(const std::string& source, const std::string& base) {
  std::ostringstream err;
  EXPECT_EQ(CompileHelp(kData + "/help/" + source, ".", base, true, err), 0) << err.str();
  const HelpDecodeResult r =
      DecodeHelpFiles(TempDir::ReadFile(base + ".HIX"), TempDir::ReadFile(base + ".HLP"));
  EXPECT_TRUE(r.errors.empty());
  EXPECT_TRUE(r.notes.empty());
  return r.topics;
}

bool Has(const std::vector<HelpTopic>& topics, int context) {
  return std::any_of(topics.begin(), topics.end(),
                     [&](const HelpTopic& t) { return t.context == context; });
}

TEST(Content, KatalogHelpHasContextZero) {
  TempDir dir;
  EXPECT_TRUE(Has(CompiledTopics("help.yaml", "HELP"), 0));
}

TEST(Content, AnalyseHelpHasEveryContextTheProgramUses) {
  TempDir dir;
  const std::vector<HelpTopic> topics = CompiledTopics("zor_help.yaml", "ZOR_HELP");
  for (int context : {1, 10, 11, 100, 900, 901, 902, 903, 904, 906, 907, 908, 909, 1000, 1001,
                      1100, 2000, 2020, 2030, 2040, 2050, 61000, 65000}) {
    EXPECT_TRUE(Has(topics, context)) << "no topic for context " << context;
  }
  for (const HelpTopic& t : topics) {
    EXPECT_FALSE(t.title.empty()) << t.context;
    EXPECT_FALSE(t.lines.empty()) << t.context;
  }
}

TEST(Content, KatalogCompiles) {
  TempDir dir;
  std::ostringstream err;
  ASSERT_EQ(CompileKatalog(kData + "/katalog/katalog.yaml", ".", err), 0) << err.str();
  const KatalogDecodeResult r = DecodeKatalog(TempDir::ReadFile("KATALOG.DAT"));
  EXPECT_TRUE(r.errors.empty());
  EXPECT_TRUE(r.notes.empty());
}

std::string TopicText(const std::vector<HelpTopic>& topics, int context) {
  std::string text;
  for (const HelpTopic& t : topics) {
    if (t.context != context) continue;
    for (const std::string& line : t.lines) text += line + "\n";
  }
  return text;
}

// The help says what the screens do: after a message about a missing entry the
// form starts again at its first field, and the form screens keep the main
// menu's hint on the bottom row, so the hint is not there "always".
TEST(Content, AnalyseHelpDescribesTheFormAsItBehaves) {
  TempDir dir;
  const std::vector<HelpTopic> topics = CompiledTopics("zor_help.yaml", "ZOR_HELP");
  EXPECT_NE(TopicText(topics, 900).find("beginnt wieder beim Feld \"Name\""), std::string::npos)
      << TopicText(topics, 900);
  EXPECT_EQ(TopicText(topics, 11).find("stets"), std::string::npos) << TopicText(topics, 11);
}

// A changed answer replaces the first one in the points, and the help says so.
TEST(Content, AnalyseHelpSaysAChangedAnswerReplacesTheFirst) {
  TempDir dir;
  const std::vector<HelpTopic> topics = CompiledTopics("zor_help.yaml", "ZOR_HELP");
  const std::string text = TopicText(topics, 1100);
  EXPECT_NE(text.find("ersetzt die erste"), std::string::npos) << text;
  EXPECT_EQ(text.find("zus"), std::string::npos) << text;
}

// Any cut or damaged copy of the shipped files is read without a crash.
TEST(Content, DecodersSurviveDamagedCopies) {
  TempDir dir;
  std::ostringstream err;
  ASSERT_EQ(CompileHelp(kData + "/help/zor_help.yaml", ".", "ZOR_HELP", true, err), 0) << err.str();
  ASSERT_EQ(CompileKatalog(kData + "/katalog/katalog.yaml", ".", err), 0) << err.str();
  const std::string hix = TempDir::ReadFile("ZOR_HELP.HIX");
  const std::string hlp = TempDir::ReadFile("ZOR_HELP.HLP");
  const std::string katalog = TempDir::ReadFile("KATALOG.DAT");
  for (std::size_t cut = 0; cut < hix.size(); cut += 43) {
    // Whole records stay readable unless they refer to a topic that was cut off.
    const HelpDecodeResult r = DecodeHelpFiles(hix.substr(0, cut), hlp);
    if (cut % 86 != 0) {
      EXPECT_FALSE(r.errors.empty()) << cut;
    }
  }
  for (std::size_t cut = 0; cut < hlp.size(); cut += 101) DecodeHelpFiles(hix, hlp.substr(0, cut));
  std::uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int round = 0; round < 300; ++round) {
    std::string h = hix;
    std::string l = hlp;
    std::string k = katalog;
    for (int i = 0; i < 8; ++i) {
      h[next() % h.size()] = static_cast<char>(next() >> 8);
      l[next() % l.size()] = static_cast<char>(next() >> 8);
      k[next() % k.size()] = static_cast<char>(next() >> 8);
    }
    DecodeHelpFiles(h, l);
    DecodeKatalog(k);
  }
}

// The decompiler's view of the shipped files compiles back to the same bytes.
TEST(Content, RealFilesComeBackByteForByte) {
  TempDir dir;
  std::ostringstream err;
  ASSERT_EQ(CompileHelp(kData + "/help/zor_help.yaml", ".", "ZOR_HELP", true, err), 0) << err.str();
  ASSERT_EQ(CompileKatalog(kData + "/katalog/katalog.yaml", ".", err), 0) << err.str();
  ASSERT_EQ(DecompileHelp(".", "ZOR_HELP", "help.yaml", err), 0) << err.str();
  ASSERT_EQ(DecompileKatalog("KATALOG.DAT", "katalog.yaml", err), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  std::filesystem::create_directory("again");
  ASSERT_EQ(CompileHelp("help.yaml", "again", "ZOR_HELP", true, err), 0) << err.str();
  ASSERT_EQ(CompileKatalog("katalog.yaml", "again", err), 0) << err.str();
  for (const char* name : {"ZOR_HELP.HIX", "ZOR_HELP.HLP", "KATALOG.DAT"}) {
    EXPECT_EQ(TempDir::ReadFile(std::string("again/") + name), TempDir::ReadFile(name)) << name;
  }
}

}  // namespace
}  // namespace zor::zordata
