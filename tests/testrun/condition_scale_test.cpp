/*
 * Tests the condition letter of a question: while its scale has a score, the question is drawn and
 * the score falls by one; at zero it is refused and the score stays.
 */
#include "analyse/testrun/condition_scale.h"

#include <gtest/gtest.h>

namespace zor::testrun {
namespace {

TEST(ConditionScale, DrawnWhileTheScoreLastsEachDrawLowersIt) {
  struct Case {
    std::uint8_t letter;
    std::int16_t score;  // of scale C before the draw
    bool conditioned, drawn;
    std::int16_t after;
  };
  // The characters [ and @ are the direct neighbours of Z and A, so both ends of the letter range
  // are tried; such a byte means no condition, and the question is drawn even at zero.
  const Case cases[] = {
      {'C', 2, true, true, 1}, {'C', 1, true, true, 0}, {'C', 0, true, false, 0},
      {0, 0, false, true, 0},  {'c', 0, false, true, 0}, {'[', 0, false, true, 0}, {'@', 0, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.letter));
    QuestionRecord rec;
    rec.ConditionScale = c.letter;
    ScaleArray scores{};
    scores[2] = c.score;
    scores[0] = 5;
    EXPECT_EQ(HasConditionScale(rec), c.conditioned);
    EXPECT_EQ(DrawConditionScale(rec, scores), c.drawn);
    EXPECT_EQ(scores[2], c.after);
    EXPECT_EQ(scores[0], 5);  // no other scale is touched
  }
  QuestionRecord z;
  z.ConditionScale = 'Z';
  ScaleArray scores{};
  scores[25] = 1;
  EXPECT_TRUE(DrawConditionScale(z, scores));
  EXPECT_EQ(scores[25], 0);
}

}  // namespace
}  // namespace zor::testrun
