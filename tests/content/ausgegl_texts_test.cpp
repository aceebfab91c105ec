// The report texts of "Ausgeglichenheit" against its report script: a text
// for every block the script can write and for no other, none said twice or
// with a pole word, and the texts of strong distress with the number of a
// service to call.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/content_source.h"

namespace zor::testing {
namespace {

const TestContent& Ausgegl() { return Content("AUSGEGL"); }

std::vector<int> Range(int from, int to) {
  std::vector<int> r;
  for (int b = from; b <= to; ++b) r.push_back(b);
  return r;
}

// Every block the script can write, section by section as the script lists
// them: the five relative texts, then each item's bands and rules.
std::set<int> ScriptBlocks() {
  const std::vector<std::vector<int>> parts = {
      Range(100, 104), Range(110, 114), Range(120, 124), Range(130, 134), {140, 141, 142}, {150},
      Range(200, 204), Range(210, 214), {220, 221, 222}, {230, 231, 232}, {240},
      Range(300, 304), {310, 311, 312}, {320, 321, 322}, {330, 331, 332, 335, 336, 337}, {340, 341, 342},
      Range(400, 404), {410, 411, 412}, Range(420, 424), {430, 431, 432}, {440, 441},
      Range(500, 504), Range(510, 514), Range(520, 524), {530, 531, 532, 535, 536, 537}, {540, 541, 542},
      Range(600, 604), {610, 611}, {620, 621}, {630}, {640},
      Range(700, 704), {710, 711, 712, 713}, {720, 721, 722, 723}, {730, 731, 732}, {740, 741, 742}, {750, 751},
      {1000},
  };
  std::set<int> all;
  for (const auto& p : parts) all.insert(p.begin(), p.end());
  return all;
}

TEST(AusgeglTexts, TheCompiledIndexHoldsExactlyTheBlocksTheScriptWrites) {
  ExpectReadCleanly(Ausgegl());
  ExpectExactlyTheseBlocks(Ausgegl(), ScriptBlocks());
}

// The pole words stand under the bars of the summary as directions; a text
// that used one would hand it to the person as a verdict. The names of the
// sub-areas (Selbstachtung, Schuldgefühl) and the Gesundheit the worry is
// about are the measures themselves and may be named.
TEST(AusgeglTexts, NoParagraphIsSaidTwiceAndNoneUsesAPoleWord) {
  ExpectNoParagraphTwice(Ausgegl());
  ExpectNoPoleWord(Ausgegl(), {"abhängig", "autonom", "ängstlich", "minderwertigkeitsgefühl", "glücklich",
                               "unglücklich", "hypochondrisch", "hypochondrie", "gelassen", "zwanghaft"});
}

// The texts that only the strongest answers reach and that speak of strong
// distress name once a free service open day and night, with the numbers for
// the three countries; no other text names it. These are guilt felt very
// often (210), anxiety far above the reference value (300, which answers of
// "trifft eher zu" do not reach) and hardly any good mood (514). The far-above
// texts of guilt, health worry and compulsion are reached by "eher" answers
// and point to a conversation only; the lowest level of self-regard also
// covers "trifft eher nicht zu" and names no service.
TEST(AusgeglTexts, TheStrongDistressTextsNameTheServiceOpenDayAndNight) {
  const std::set<int> strongDistress = {210, 300, 514};
  for (const auto& [number, text] : Ausgegl().Texts()) {
    std::size_t names = 0;
    for (std::size_t at = text.find("Telefonseelsorge"); at != std::string::npos;
         at = text.find("Telefonseelsorge", at + 1))
      ++names;
    if (!strongDistress.count(number)) {
      EXPECT_EQ(names, 0u) << "block " << number;
      continue;
    }
    EXPECT_EQ(names, 1u) << "block " << number;
    for (const char* phone : {"0800 111 0 111", "0800 111 0 222", "142", "143"})
      EXPECT_NE(text.find(phone), std::string::npos) << "block " << number << " without " << phone;
  }
}

}  // namespace
}  // namespace zor::testing
