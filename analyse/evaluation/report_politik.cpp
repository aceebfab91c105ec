// The Politik und Gesellschaft report (POLITIK).
#include "analyse/evaluation/report_scripts.h"
#include "platform/cp437.h"

namespace zor::evaluation {
namespace script {

namespace {

using namespace zor::literals;

// S 2, after its band: both v and M(112) strictly above 2.4; then the paragraph ends.
void SozialismusBoth(Script& s) {
  const long double m112 = s.Mean(M(112));
  // v = 3 with M(112) = 2 fails the condition and leaves block 225 out, yet the paragraph still
  // ends. That call must stay outside the condition, or the next item would run on in the same
  // paragraph.
  if (s.When(s.v > 2.4L && m112 > 2.4L)) s.Block(225);
  s.EndParagraph();
}

// The weights add up to the divisor in the first and last rows, so equal inputs come out
// unchanged: 2 + 2 over 4, and 1 + 1 over 2.
constexpr Item kGrosszuegigkeit[] = {
    {(2 * M(26, 33) + 2 * M(29, 32)) / 4, Band(110)},
    {Mx(27, 34), Band(121).Negative(120)},
    {M(43), Band(130, 130, 131, 132, 132)},
    {(M(108) + M(106)) / 2, Band(140)},
};
// SozialismusBoth continues item 2 and is not an item of its own, so five rows cover the blocks of
// four items and the numbers go on at 230. It must directly follow the V row, whose v it tests.
constexpr Item kSozialismus[] = {
    {(2 * M(70, 73) + M(77)) / 3, Band(210)},
    {V(M(68, 71, 75)), Band(220)},
    SozialismusBoth,
    {M(15, 60), Band(230, 230, 231, 232, 232)},
    {M(69, 126), Band(240, 240, 241, 242, 242)},
};
constexpr Item kRassismus[] = {
    {M(15, 23), Band(310, 310, 311, 312, 312)},
    {M(148), Band(320, 320, 321, 322, 322)},
};
constexpr Item kReligionismus[] = {
    {M(50, 53, 55, 57), Band(410)},
    {M(56), Above(1.5L, 420).Else(421)},
};
constexpr Item kReaktionismus[] = {
    {M(87), Band(510, 510, 511, 512, 512)},
    {(M(85) + M(80)) / 2, Band(520, 520, 521, 522, 522)},
    {M(142), Above(1.5L, 530)},
};
constexpr Item kLiberalismus[] = {
    {M(13, 14), Band(610)},
    {(3 * M(61, 95, 96) + M(93)) / 4, Band(620)},
};
constexpr Item kPazifismus[] = {
    {M(111), Band(710, 710, 711, 712, 712)},
    {M(146), Band(720, 720, 721, 722, 722)},
};

// The order differs from kSubAreas, where Rassismus stands second and Sozialismus fourth. The
// letter joins the tables, and the section number belongs to the blocks of its items: 300 goes
// with 310 to 322.
constexpr Section kSections[] = {
    {'G', 100, kGrosszuegigkeit}, {'S', 200, kSozialismus}, {'A', 300, kRassismus},
    {'R', 400, kReligionismus},   {'E', 500, kReaktionismus}, {'L', 600, kLiberalismus},
    {'P', 700, kPazifismus},
};

}  // namespace

const StandardReport kPolitik = {
    "POLITIK", kPolitikSubAreas, kSections, 1000, "Zusammenfassung im Test Politik:",
    {.afterSection = 36, .lastSectionShort = false, .progressStep = 14, .beforeSummary = 31, .afterSummaryText = 36},
};

}  // namespace script

void ReportPolitik(const persons::ResultRecord& result, bool male, const std::string& personName) {
  script::WriteStandardReport(script::kPolitik, result, male, personName);
}

}  // namespace zor::evaluation
