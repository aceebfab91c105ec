// A question may name a scale ('A'..'Z') as its condition: it is asked only
// while that score is above 0, and each time it is drawn the score drops by one.
#pragma once

#include <array>
#include <cstdint>

#include "analyse/testrun/questionnaire_files.h"

namespace zor::testrun {

using ScaleArray = std::array<std::int16_t, kScales>;

bool HasConditionScale(const QuestionRecord& rec);

// Draws the question against its condition: false (scores untouched) when
// its score is spent, else lowers that score and gives true. A question
// without a condition is always drawn.
bool DrawConditionScale(const QuestionRecord& rec, ScaleArray& scores);

}  // namespace zor::testrun
