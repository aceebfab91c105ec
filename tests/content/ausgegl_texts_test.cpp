// The report texts of "Ausgeglichenheit" against its report script: a text
// for every block the script can write and for no other, none said twice or
// with a pole word, and where a section speaks of distress, the hint that a
// talk can help comes once, in the text that places the section against the
// average.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analyse/evaluation/report_records.h"
#include "platform/cp437.h"
#include "tools/zordata/report_source.h"

namespace zor::zordata {
namespace {

const std::string kSource = std::string(ZOR_DATA_DIR) + "/reports/ausgegl.yaml";

ReportSource Load() {
  ReportSource report;
  std::ostringstream messages;
  Diagnostics diag(kSource, messages);
  EXPECT_TRUE(ReadReportSource(kSource, report, diag)) << messages.str();
  EXPECT_EQ(diag.Warnings(), 0) << messages.str();
  return report;
}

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
  std::string index;
  std::string text;
  EncodeReportFiles(Load(), index, text);
  ASSERT_EQ(index.size() % evaluation::kIndexRecordSize, 0u);
  std::set<int> compiled;
  for (std::size_t at = 0; at < index.size(); at += evaluation::kIndexRecordSize) {
    evaluation::IndexRecord rec;
    ASSERT_TRUE(evaluation::ReadIndexRecord(std::string_view(index).substr(at, evaluation::kIndexRecordSize), rec));
    EXPECT_GT(rec.LineCount, 0) << rec.BlockNo;
    EXPECT_TRUE(compiled.insert(rec.BlockNo).second) << "block " << rec.BlockNo << " twice";
  }
  const std::set<int> script = ScriptBlocks();
  for (int b : script) EXPECT_TRUE(compiled.count(b)) << "no text for block " << b;
  for (int b : compiled) EXPECT_TRUE(script.count(b)) << "block " << b << " is never written";
}

// The pole words stand under the bars of the summary as directions; a text
// that used one would hand it to the person as a verdict. The names of the
// sub-areas (Selbstachtung, Schuldgefühl) and the Gesundheit the worry is
// about are the measures themselves and may be named.
TEST(AusgeglTexts, NoParagraphIsSaidTwiceAndNoneUsesAPoleWord) {
  std::set<std::string> poles;
  for (const char* pole : {"abhängig", "autonom", "ängstlich", "minderwertigkeitsgefühl", "glücklich",
                           "unglücklich", "hypochondrisch", "hypochondrie", "gelassen", "zwanghaft"})
    poles.insert(platform::Utf8ToCp437(pole));
  std::map<std::string, int> seen;
  for (const ReportBlock& b : Load().blocks) {
    for (const std::string& p : b.paragraphs) {
      const auto [it, fresh] = seen.emplace(p, b.number);
      EXPECT_TRUE(fresh) << "blocks " << it->second << " and " << b.number;
      std::string word;
      for (char c : platform::Cp437ToUtf8(p) + " ") {
        if (c == ' ' || c == ',' || c == '.' || c == ';' || c == ':' || c == '-') {
          std::string lower = word;
          for (char& l : lower) l = static_cast<char>(l >= 'A' && l <= 'Z' ? l - 'A' + 'a' : l);
          EXPECT_FALSE(poles.count(platform::Utf8ToCp437(lower))) << "block " << b.number << " says " << word;
          word.clear();
        } else {
          word += c;
        }
      }
    }
  }
}

// The distress end of each sensitive section: its relative texts there carry
// the hint, and no item text of the section does, so that a report says it
// once per section.
TEST(AusgeglTexts, TheHintToTalkComesOncePerSectionAtTheDistressEnd) {
  const std::string hint = platform::Utf8ToCp437(" sprechen");
  const std::string talk = platform::Utf8ToCp437("Gespräch");
  const std::map<int, std::set<int>> distressEnd = {
      {200, {0, 1}}, {300, {0, 1}}, {400, {3, 4}}, {500, {3, 4}}, {600, {0, 1}}, {700, {0, 1}},
  };
  std::map<int, std::string> texts;
  for (const ReportBlock& b : Load().blocks) {
    std::string all;
    for (const std::string& p : b.paragraphs) all += p + " ";
    texts[b.number] = all;
  }
  for (const auto& [base, ends] : distressEnd) {
    for (const auto& [number, text] : texts) {
      if (number < base || number >= base + 100) continue;
      const bool hints = text.find(hint) != std::string::npos || text.find(talk) != std::string::npos;
      const bool relative = number < base + 5;
      const bool wanted = relative && ends.count(number - base) > 0;
      EXPECT_EQ(hints, wanted) << "block " << number;
    }
  }
}

}  // namespace
}  // namespace zor::zordata
