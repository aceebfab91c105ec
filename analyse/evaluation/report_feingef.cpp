// The Feingefühl report (FEINGEF).
#include "analyse/evaluation/report_scripts.h"
#include "platform/cp437.h"

namespace zor::evaluation {
namespace script {

namespace {

using namespace zor::literals;

// Each conditional item takes w by the v of the item marked V before it.

// A 2. w = M(22): v > 3.0 / 1.0 < v ≤ 3.0 / v ≤ 1.0.
void AggressionW22(Script& s) {
  const long double w = s.Mean(M(22));
  // The tests must stay in this order, since a v above 3.0 also passes the second one. v = 3.0
  // fails the first test and takes the middle pair, 122 and 123; v = 1.0 takes the last pair.
  if (s.When(s.v > 3.0L)) s.Write(w, AtLeast(2.0L, 120).Else(121));
  else if (s.When(s.v > 1.0L)) s.Write(w, AtLeast(2.0L, 122).Else(123));
  else s.Write(w, AtLeast(2.0L, 124).Else(125));
}
// A 5. w = M(111): v > 1.0 / v ≤ 1.0.
void AggressionW111(Script& s) {
  const long double w = s.Mean(M(111));
  if (s.When(s.v > 1.0L)) s.Write(w, Above(2.5L, 150).Else(151));
  else s.Write(w, Above(2.5L, 152).Else(153));
}
// D 2. w = M(138): v > 1.5 / otherwise.
void DogmatismusW138(Script& s) {
  const long double w = s.Mean(M(138));
  // v picks the group and w the block inside it; v = 1.5 is not above the limit and leads to 223
  // to 225.
  if (s.When(s.v > 1.5L)) s.Write(w, Band(220, 220, 221, 222, 222));
  else s.Write(w, Band(223, 223, 224, 225, 225));
}
// L 4. w = M(36): v ≥ 2.4 / 1.6 ≤ v < 2.4 / v < 1.6.
void LeistungW36(Script& s) {
  const long double w = s.Mean(M(36));
  // Both limits are inclusive, so v = 2.4 takes the first group and v = 1.6 the second.
  // WriteBandText differs: there 2.4 and 1.6 fall into the lower band.
  if (s.When(s.v >= 2.4L)) s.Write(w, Band(340, 340, 341, 342, 342));
  else if (s.When(s.v >= 1.6L)) s.Write(w, Band(343, 343, 344, 345, 345));
  else s.Write(w, Band(346, 346, 347, 348, 348));
}
// L 5. w = M(68): v ≥ 2.4 / otherwise.
void LeistungW68(Script& s) {
  // Branches on the same s.v as LeistungW36, because no V row stands between the two in kLeistung.
  const long double w = s.Mean(M(68));
  if (s.When(s.v >= 2.4L)) s.Write(w, Band(350, 350, 351, 352, 352));
  else s.Write(w, Band(353, 353, 354, 354, 354));
}
// M 3. w = M(90): v ≥ 2.4 / v < 2.4.
void ManipulationW90(Script& s) {
  const long double w = s.Mean(M(90));
  if (s.When(s.v >= 2.4L)) s.Write(w, Above(3.0L, 430).Else(431));
  else s.Write(w, Above(3.0L, 435).Else(436));
}
// S 2. w = M(22,26): v ≥ 2.4 / 1.6 ≤ v < 2.4 / v < 1.6.
void SensationW22(Script& s) {
  const long double w = s.Mean(M(22, 26));
  // The limits for v are those of LeistungW36, but w has a single limit and two blocks per group:
  // v = 2 and w = 3 lead to block 522.
  if (s.When(s.v >= 2.4L)) s.Write(w, AtLeast(2.4L, 520).Else(521));
  else if (s.When(s.v >= 1.6L)) s.Write(w, AtLeast(2.4L, 522).Else(523));
  else s.Write(w, AtLeast(2.4L, 524).Else(525));
}

// Two V rows serve two functions: the first row sets the branch of AggressionW22, the fourth that
// of AggressionW111. Moving a function past the other V row would make it branch on the wrong
// value.
constexpr Item kAggressivitaet[] = {
    {V(M(31, 52)), Band(110, 110, 111, 112, 112)},
    AggressionW22,
    {M(66), Band(130, 130, 131, 131, 132)},
    {V(M(106, 109)), Band(140, 140, 141, 142, 142)},
    AggressionW111,
    {M(108, 137), Band(160)},
};
constexpr Item kDogmatismus[] = {
    {V((M(34) + M(76)) / 2), Band(210)},
    DogmatismusW138,
};
constexpr Item kLeistung[] = {
    {M(38, 40, 44), Band(310)},
    {M(118), Band(320, 320, 321, 322, 322)},
    {V((2 * M(56, 69) + M(135)) / 3), Band(330)},
    LeistungW36,
    LeistungW68,
    {M(73), Band(360, 360, 361, 362, 362)},
};
// The weights 4 and 1 add up to the divisor 5, so the first item stays on the scale of its inputs.
// ManipulationW90 depends on the V row directly above it.
constexpr Item kManipulation[] = {
    {(4 * M(2, 96, 98, 99) + M(97)) / 5, Band(410)},
    {V(M(11)), Band(420, 420, 421, 421, 421)},
    ManipulationW90,
    {M(115, 133), Band(440)},
    {M(43), Band(450, 450, 451, 452, 452)},
};
constexpr Item kSensation[] = {
    {V((3 * M(57, 58, 59) + M(54)) / 4), Band(510)},
    SensationW22,
    {(M(3) + M(9)) / 2, Band(530, 530, 531, 532, 532)},
    {M(143), Band(540, 540, 541, 542, 542)},
    {M(16), Band(550, 550, 551, 551, 551)},
};

constexpr Section kSections[] = {
    {'A', 100, kAggressivitaet}, {'D', 200, kDogmatismus}, {'L', 300, kLeistung},
    {'M', 400, kManipulation},   {'S', 500, kSensation},
};

}  // namespace

const StandardReport kFeingef = {
    "FEINGEF", kFeingefSubAreas, kSections, 1000, "Zusammenfassung im Test Feingefühl:"_cp,
    {.afterSection = 36, .lastSectionShort = false, .progressStep = 19, .beforeSummary = 31, .afterSummaryText = 36},
};

}  // namespace script

void ReportFeingef(const persons::ResultRecord& result, bool male, const std::string& personName) {
  script::WriteStandardReport(script::kFeingef, result, male, personName);
}

}  // namespace zor::evaluation
