// The Ausgeglichenheit report (AUSGEGL).
#include "analyse/evaluation/report_scripts.h"
#include "platform/cp437.h"

namespace zor::evaluation {
namespace script {

namespace {

using namespace zor::literals;

// A 5. v = M(196), w = M(191): if v ≥ 1.5 and v − w > 1.9: block 150.
void AutonomieGap(Script& s) {
  const long double v = s.Mean(M(196));
  const long double w = s.Mean(M(191));
  // With v = 3 and w = 1 the gap is 2 and the condition holds; with w = 2 the gap is 1 and it
  // fails. For w of 0 or more the gap test alone already needs v above 1.9. The first test counts
  // when w is negative: v = 1 and w = -2 have a gap of 3 but are turned away.
  if (s.When(v >= 1.5L && v - w > 1.9L)) s.Block(150);
}

// N 3. u by v of item 2.
void AngstByV(Script& s) {
  // The divisor is the sum of the weights, 2 + 1, so equal inputs come out unchanged and the
  // result stays on their scale: 4 and 1 give 3.
  const long double u = s.Mean((2 * M(159, 70) + M(170)) / 3);
  if (s.When(s.v > 0.8L))
    s.Write(u, Band(330, 330, 331, 332, 332));
  else
    s.Write(u, Band(335, 335, 336, 337, 337));
}

// G 3. w = M(79) by v of item 2.
void GlueckByV(Script& s) {
  const long double w = s.Mean(M(79));
  // The limit is strict: v = 1.5 takes the second group, blocks 535 to 537.
  if (s.When(s.v > 1.5L))
    s.Write(w, Band(530, 531, 532, 532, 532));
  else
    s.Write(w, Band(535, 535, 536, 536, 537));
}

// The last row is a function in place of a value with a rule, because its text depends on two
// values. Block numbers follow the place in the table, so this fifth item uses 150.
constexpr Item kAutonomie[] = {
    {M(32), Band(110)},
    {(4 * M(116, 39, 66, 184) + M(117)) / 5, Band(120)},
    {M(37, 41, 43, 45), Band(130)},
    {M(34, 36), Band(140, 140, 141, 142, 142)},
    AutonomieGap,
};
constexpr Item kSchuld[] = {
    {M(38, 44, 57, 67), Band(210)},
    {M(46), Band(220, 220, 221, 222, 222)},
    {M(138), Band(230, 231, 231, 231, 232)},
    {M(102, 104, 107), Above(2.5L, 240)},
};
// AngstByV must stay behind the V row, since it branches on s.v; another V row between them would
// change its choice.
constexpr Item kAngst[] = {
    {M(23, 193), Band(310, 310, 311, 312, 312)},
    {V(M(58, 65, 69, 72)), Band(320, 320, 321, 321, 322)},
    AngstByV,
    {(3 * M(71, 89, 113) + M(101)) / 4, Band(340, 340, 341, 342, 342)},
};
constexpr Item kSelbstachtung[] = {
    {(2 * M(21, 30) + M(60)) / 3, Band(410, 410, 411, 412, 412)},
    {M(53, 68), Band(420)},
    {M(56), Band(430, 430, 431, 432, 432)},
    {M(122), Above(2.0L, 440).Else(441)},
};
constexpr Item kGlueck[] = {
    {M(176, 195), Band(510)},
    {V(M(83, 150)), Band(520)},
    GlueckByV,
    {M(149), Band(540, 540, 541, 542, 542)},
};
constexpr Item kHypochondrie[] = {
    {M(200), Above(2.0L, 610).Else(611)},
    {M(94), Above(2.5L, 620).Else(621)},
    {M(6), Above(2.5L, 630)},
    {M(155), Above(2.5L, 640)},
};
constexpr Item kZwang[] = {
    {M(129), Band(710, 711, 712, 713, 713)},
    {M(144, 178), Band(720, 721, 722, 723, 723)},
    {M(183), Band(730, 730, 731, 732, 732)},
    {M(87), Band(740, 740, 741, 742, 742)},
    {M(74), Above(2.0L, 750).Else(751)},
};

// The letter ties a section to its row in kSubAreas. The hundreds of the section number return in
// the blocks of its items: 300 goes with 310 to 342.
constexpr Section kSections[] = {
    {'A', 100, kAutonomie}, {'S', 200, kSchuld},       {'N', 300, kAngst},
    {'E', 400, kSelbstachtung}, {'G', 500, kGlueck}, {'H', 600, kHypochondrie},
    {'Z', 700, kZwang},
};

}  // namespace

const StandardReport kAusgegl = {
    "AUSGEGL", kAusgeglSubAreas, kSections, 1000, "Zusammenfassung im Test Ausgeglichenheit:",
    {.afterSection = 36, .lastSectionShort = false, .progressStep = 14, .beforeSummary = 31, .afterSummaryText = 36},
};

}  // namespace script

void ReportAusgegl(const persons::ResultRecord& result, bool male, const std::string& personName) {
  script::WriteStandardReport(script::kAusgegl, result, male, personName);
}

}  // namespace zor::evaluation
