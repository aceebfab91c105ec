/*
 * Uses a scale's score as a counter that limits how many questions depending on it are drawn.
 */
#include "analyse/testrun/condition_scale.h"

namespace zor::testrun {

bool HasConditionScale(const QuestionRecord& rec) { return rec.ConditionScale >= 'A' && rec.ConditionScale <= 'Z'; }

bool DrawConditionScale(const QuestionRecord& rec, ScaleArray& scores) {
  if (!HasConditionScale(rec)) return true;
  std::int16_t& score = scores[static_cast<std::size_t>(rec.ConditionScale - 'A')];
  // A score of 2 lets two questions through and refuses the third.
  if (score == 0) return false;
  score = static_cast<std::int16_t>(score - 1);
  return true;
}

}  // namespace zor::testrun
