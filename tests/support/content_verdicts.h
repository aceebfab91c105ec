// The pole words under a report's bars name the two directions of a scale.
// A text of the sub-area that says the person *is* a pole word hands it over
// as a verdict. The check reads every sentence of the sub-area's blocks for
// the patterns of such a verdict:
//
//   "Sie sind X", "sind Sie X", "Sie wirken X", "wirken Sie X",
//   "Sie gelten als X", "gelten Sie als X"  (X anywhere later in the sentence,
//                                            so "Sie sind sehr X" counts too)
//   "X zu sein"
//
// where X is a pole word with at most two letters of ending ("aggressive")
// and a pole of two words ("leicht erregbar") stands as its two words.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/content_source.h"

namespace zor::testing {

struct SubAreaPoles {
  std::string name;          // for the message
  int firstBlock, lastBlock;  // the sub-area's texts
  std::vector<std::string> poles;
};

// Whether words[at..] begins with the pole (each word allowing an ending of
// up to two letters on the last word only).
inline bool PoleAt(const std::vector<std::string>& words, std::size_t at, const std::vector<std::string>& pole) {
  if (at + pole.size() > words.size()) return false;
  for (std::size_t k = 0; k < pole.size(); ++k) {
    const std::string& w = words[at + k];
    const bool last = k + 1 == pole.size();
    if (last ? !(w.starts_with(pole[k]) && w.size() <= pole[k].size() + 2) : w != pole[k]) return false;
  }
  return true;
}

// The verdict in one sentence, or "" when there is none.
inline std::string VerdictIn(const std::string& sentence, const std::vector<std::string>& poleWords) {
  const std::vector<std::string> w = Words(sentence);
  const std::vector<std::vector<std::string>> verbs = {
      {"sie", "sind"}, {"sind", "sie"}, {"sie", "wirken"}, {"wirken", "sie"},
      {"sie", "gelten", "als"}, {"gelten", "sie", "als"}};
  const auto verbAt = [&](std::size_t v, const std::vector<std::string>& verb) {
    if (v + verb.size() > w.size()) return false;
    for (std::size_t k = 0; k < verb.size(); ++k)
      if (w[v + k] != verb[k]) return false;
    return true;
  };
  for (const std::string& p : poleWords) {
    const std::vector<std::string> pole = Words(p);
    for (std::size_t at = 0; at < w.size(); ++at) {
      if (!PoleAt(w, at, pole)) continue;
      const std::size_t after = at + pole.size();
      if (after + 1 < w.size() && w[after] == "zu" && w[after + 1] == "sein") return "\"" + p + " zu sein\"";
      // the verb before the pole ("Sie sind sehr X") or after it ("X sind Sie")
      for (const auto& verb : verbs)
        for (std::size_t v = 0; v < w.size(); ++v)
          if ((v + verb.size() <= at || v >= after) && verbAt(v, verb)) {
            std::string said;
            for (const std::string& word : verb) said += word + " ";
            return "\"" + said + "... " + p + "\"";
          }
    }
  }
  return "";
}

inline void ExpectNoVerdict(const TestContent& c, const std::vector<SubAreaPoles>& table) {
  const auto texts = c.Texts();
  for (const SubAreaPoles& area : table) {
    int blocks = 0;
    for (const auto& [number, text] : texts) {
      if (number < area.firstBlock || number > area.lastBlock) continue;
      ++blocks;
      for (const std::string& sentence : Sentences(text)) {
        const std::string verdict = VerdictIn(sentence, area.poles);
        EXPECT_EQ(verdict, "") << c.code << " " << area.name << ": block " << number << " says " << verdict
                               << " in: " << sentence;
      }
    }
    EXPECT_GT(blocks, 0) << c.code << " " << area.name << ": no text in " << area.firstBlock << ".."
                         << area.lastBlock;
  }
}

}  // namespace zor::testing
