// The arithmetic and the fixed-format pieces every report is built from:
// Score40, the answer mean with its spread check, the block choice by bands
// and by the population average, the section header, the bar, the summary.
// Evaluation values are computed in long double, which is the 80-bit
// extended type on x86-64; thresholds are written as long double literals.
#pragma once

#include <cstdint>
#include <string>

#include "analyse/persons/records.h"

namespace zor::evaluation {

// Round(40 * Score / MaxScore), halves to even; 20 when MaxScore <= 0.
std::int16_t Score40(const persons::ResultRecord& result, char letter);

// Whole number for display: halves away from zero.
std::string FormatWhole(long double value);

// q2..q6 = -1 for an empty slot. -1.0 for contradictory answers when checked.
long double AnswerMean(std::int16_t q1, std::int16_t q2, std::int16_t q3, std::int16_t q4,
                       std::int16_t q5, std::int16_t q6, const std::string& answers,
                       bool checkSpread);

void WriteBandText(long double value, std::int16_t b1, std::int16_t b2, std::int16_t b3,
                   std::int16_t b4, std::int16_t b5);
void WriteRelativeText(long double fraction, long double averageFraction, std::int16_t baseBlock);

void WriteScaleHeader(const std::string& name, long double points, long double maxPoints,
                      long double average);
void WriteScaleHeaderMF(const std::string& name, long double points, long double maxPoints,
                        long double maleAverage, long double femaleAverage);
std::string MakeBar(const std::string& label, long double value, long double maximum);
void WriteSummaryBlock(const std::string& name, const std::string& label, long double points,
                       long double maxPoints, long double average, long double averageMaximum,
                       const std::string& lowPole, const std::string& highPole);

}  // namespace zor::evaluation
