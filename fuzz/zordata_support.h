// Comparisons of what zordata's readers give, for the round trips of its fuzz targets.
#pragma once

#include <vector>

#include "tools/zordata/help_files.h"
#include "tools/zordata/katalog_files.h"
#include "tools/zordata/questionnaire_source.h"

namespace zor::fuzz {

// Order counts, so the same topics in another order differ. The length check comes first because
// the loop then indexes b by a's positions.
inline bool SameTopics(const std::vector<zordata::HelpTopic>& a, const std::vector<zordata::HelpTopic>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].context != b[i].context || a[i].title != b[i].title || a[i].lines != b[i].lines ||
        a[i].references != b[i].references)
      return false;
  }
  return true;
}

// Two empty lists are equal. As with topics, position matters: block i is only compared with block
// i.
inline bool SameBlocks(const std::vector<zordata::KatalogBlock>& a, const std::vector<zordata::KatalogBlock>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].code != b[i].code || a[i].lines != b[i].lines) return false;
  }
  return true;
}

// Equality rests on these three members alone, so the name "Probe" that a target passes to
// WriteTestSource plays no part in it.
inline bool SameTest(const zordata::TestSource& a, const zordata::TestSource& b) {
  return a.code == b.code && a.answerSets == b.answerSets && a.records == b.records;
}

}  // namespace zor::fuzz
