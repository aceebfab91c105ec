// Rules of wording that hold for the report texts of every test, checked in
// their sources: the comparison is always with the built-in reference value,
// never with a measured population; a hint to seek help stands only where a
// text speaks of strong distress; a question that two sections read is
// described by the pair of questions its item averages, never by one half.
//
// Each rule lists the tests whose texts are held to it. A test's texts are
// revised against the rule and the test joins its list in the same change.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/content_source.h"

namespace zor::testing {
namespace {

std::string Name(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

// ---- the comparison ----------------------------------------------------------

// Words that claim a comparison with measured people. The averages are
// reference values built into the program, and every summary says so.
const std::vector<std::string> kPopulationPhrases = {
    "als die meisten",        "als es die meisten",     "die meisten Menschen", "bei den meisten",
    "wie bei den meisten",    "im Durchschnitt angegeben", "häufig vorkommt",   "selten unter Männern",
    "selten unter Frauen",    "als viele andere",       "als andere Menschen",  "im Durchschnitt zu erwarten",
};

// The summary block of each test: it says that the average the section
// headers name ("Bevölkerungsdurchschnitt"; in Sexualität the male and the
// female "Durchschnitt") is the built-in reference value.
const std::map<std::string, int> kSummaryBlock = {
    {"EXTINT", 990}, {"POLITIK", 1000}, {"AUSGEGL", 1000}, {"FEINGEF", 1000}, {"SEX", 2000},
};
std::string HeaderAverage(const std::string& code) { return code == "SEX" ? "Durchschnitt" : "Bevölkerungsdurchschnitt"; }

class ComparedWithTheReferenceValue : public ::testing::TestWithParam<std::string> {};

TEST_P(ComparedWithTheReferenceValue, NoTextClaimsAMeasuredPopulation) {
  const TestContent& c = Content(GetParam());
  ExpectReadCleanly(c);
  for (const auto& [number, text] : c.Texts())
    for (const std::string& phrase : kPopulationPhrases)
      EXPECT_FALSE(HasPhrase(text, phrase)) << c.code << " block " << number << " says \"" << phrase << "\"";
}

TEST_P(ComparedWithTheReferenceValue, TheSummaryNamesTheHeadersAverageAsTheReferenceValue) {
  const TestContent& c = Content(GetParam());
  const std::string summary = c.Texts()[kSummaryBlock.at(c.code)];
  EXPECT_TRUE(HasWordStartingWith(summary, HeaderAverage(c.code))) << c.code << ": " << summary;
  EXPECT_TRUE(HasWordStartingWith(summary, "Bezugswert")) << c.code << ": " << summary;
}

INSTANTIATE_TEST_SUITE_P(Tests, ComparedWithTheReferenceValue,
                         ::testing::Values("EXTINT", "POLITIK", "AUSGEGL", "FEINGEF", "SEX"), Name);

// ---- hints to seek help --------------------------------------------------------

// A sentence with one of these words (or a word starting with one) points the
// person to help.
const std::vector<std::string> kHintStems = {"arzt",   "ärzt",   "hausarzt",         "hausärzt",
                                             "beratung", "psychotherap", "telefonseelsorge"};
const std::vector<std::string> kHintPhrases = {"Unterstützung suchen", "Unterstützung zu suchen"};

bool IsHint(const std::string& sentence) {
  for (const std::string& stem : kHintStems)
    if (HasWordStartingWith(sentence, stem)) return true;
  for (const std::string& phrase : kHintPhrases)
    if (HasPhrase(sentence, phrase)) return true;
  return false;
}

// The blocks of each test that may hold a hint: the texts that speak of strong
// distress, and the summary with its one calm pointer.
const std::map<std::string, std::set<int>> kHintBlocks = {
    {"EXTINT", {}},
    {"POLITIK", {}},
    // The relative texts at the distress end of Schuldgefühl, Angst,
    // Selbstachtung, Hypochondrie and Zwanghaftigkeit, the item texts at the
    // distress end of those sections and of Glück, and the summary. Not the
    // lowest levels of self-regard (412, 432, 441): they also cover "trifft
    // eher nicht zu".
    {"AUSGEGL",
     {200, 210, 220, 230, 240,                // Schuldgefühl
      300, 310, 320, 330, 335, 340,           // Angst
      404, 424,                               // Selbstachtung
      514, 524, 537, 542,                     // Glück
      600, 610, 620, 630, 640,                // Hypochondrie
      700, 710, 720, 730, 740, 750,           // Zwanghaftigkeit
      1000}},
    // Feingefühl: losing control in anger (A 150).
    {"FEINGEF", {150}},
    // Sexualität: strong self-doubt (Z 14, 19), strong dissatisfaction (B 204),
    // guilt about sexual thoughts (H 450), and the summary.
    {"SEX", {14, 19, 204, 450, 2000}},
};

class HintsOnlyAtStrongDistress : public ::testing::TestWithParam<std::string> {};

TEST_P(HintsOnlyAtStrongDistress, NoOtherTextPointsToHelpAndNoHintIsSaidTwice) {
  const TestContent& c = Content(GetParam());
  const std::set<int>& allowed = kHintBlocks.at(c.code);
  std::map<std::string, int> hints;
  for (const auto& [number, text] : c.Texts())
    for (const std::string& sentence : Sentences(text)) {
      if (!IsHint(sentence)) continue;
      EXPECT_TRUE(allowed.count(number)) << c.code << " block " << number << ": " << sentence;
      const auto [it, fresh] = hints.emplace(sentence, number);
      EXPECT_TRUE(fresh) << c.code << " blocks " << it->second << " and " << number << ": " << sentence;
    }
}

std::vector<std::string> HintTests() {
  std::vector<std::string> codes;
  for (const auto& [code, blocks] : kHintBlocks) codes.push_back(code);
  return codes;
}

INSTANTIATE_TEST_SUITE_P(Tests, HintsOnlyAtStrongDistress, ::testing::ValuesIn(HintTests()), Name);

// ---- questions read by two sections --------------------------------------------

// An item that averages a question read by two sections with another
// question: its blocks, and for each of the two questions the words that only
// it brings in. A text that names one question's own words names the other's
// too, or neither.
struct PairedItem {
  std::string code;
  std::vector<int> blocks;
  std::vector<std::string> first;   // stems, small letters
  std::vector<std::string> second;
};

const std::vector<PairedItem> kPairedItems = {
    // Sozialismus: a job for everyone who wants to work (60) and jobs kept from
    // outside competition (15).
    {"POLITIK", {230, 231, 232}, {"konkurrenz", "einheimisch", "zugewandert"}, {"arbeiten", "arbeitslos"}},
    // Rassismus: jobs kept from immigrant competition by the state (15) and
    // newcomers behind long-time residents in work and housing (23).
    {"POLITIK", {310, 311, 312}, {"staat", "konkurrenz", "zugewandert"}, {"wohnung", "neu"}},
    // Feingefühl Sensationslust: violent films (22, also read by Aggressivität)
    // and reports of crimes and catastrophes (26).
    {"FEINGEF", {520, 521, 522, 523, 524, 525}, {"film"}, {"bericht"}},
    // Sexualität Romantik: small surprises and gifts (14) and courting with
    // passion (15, also read by Aggressive Sexualität).
    {"SEX", {620, 621, 622, 623, 624, 625, 626, 627, 628, 629}, {"überrasch", "geschenk"}, {"werb"}},
    // Sexualität Hemmnisse: talk of sexuality in public (64) and one's own
    // unease in talking of it (62, also read by Sexuelle Scheu).
    {"SEX", {460, 461, 462}, {"öffentlich"}, {"gespräch", "sprechen"}},
};

bool Names(const std::string& text, const std::vector<std::string>& stems) {
  for (const std::string& stem : stems)
    if (HasWordStartingWith(text, stem)) return true;
  return false;
}

TEST(PairedItems, EachTextDescribesBothQuestionsOrNeither) {
  for (const PairedItem& item : kPairedItems) {
    const std::map<int, std::string> texts = Content(item.code).Texts();
    for (int b : item.blocks) {
      ASSERT_TRUE(texts.count(b)) << item.code << " block " << b;
      EXPECT_EQ(Names(texts.at(b), item.first), Names(texts.at(b), item.second))
          << item.code << " block " << b << ": " << texts.at(b);
    }
  }
}

}  // namespace
}  // namespace zor::testing
