// The question screen: one question on a screen of its own, answered with a
// digit or a click, with the four special functions of a normal run, audible
// and visible feedback, and the points of the answer added to the run.
#pragma once

#include <array>
#include <cstdint>

#include "analyse/testrun/condition_scale.h"
#include "analyse/testrun/questionnaire_files.h"
#include "analyse/testrun/wrap_text.h"

namespace zor::testrun {

// Results of AskQuestion besides −i (answer i chosen) and 0 (not shown).
inline constexpr int kAskStatistics = 1;
inline constexpr int kAskChangeAnswer = 2;
inline constexpr int kAskInterrupt = 3;
inline constexpr int kAskHelp = 4;

// previous is −1 in a normal run; 0 or more marks the question as asked again
// to change its answer (special functions locked, the old answer blinking).
// answerValue is the value of the chosen answer, 0 otherwise. Inside a run it
// returns with the run's signals held (run_guard.h); the run releases them
// once the answer is stored.
int AskQuestion(const QuestionRecord& rec, bool male, ScaleArray& scores, ScaleArray& maxima,
                std::int16_t& answerValue, std::int16_t previous);

// Takes the points that an earlier answer of this value to rec brought out of
// the run again, with the question's weights as they were counted, so that a
// changed answer replaces the first one. A question with a condition stores 0
// both when answered 0 and when skipped: nothing is taken out for it.
void TakeBackAnswer(const QuestionRecord& rec, std::int16_t value, ScaleArray& scores, ScaleArray& maxima);

// Inverts the colours of a row's cells from column first to last, then the
// three feedback tones (or their silence) and the pause: 250 ms in all.
void FlashArea(int row, int first, int last);

}  // namespace zor::testrun
