// The Extraversion/Introversion report (EXTINT).
#include "analyse/evaluation/report_scripts.h"
#include "platform/cp437.h"

namespace zor::evaluation {
namespace script {

namespace {

using namespace zor::literals;

// Rows built with Mx name an extra block through Negative, one below the number given to Band,
// such as 20 beside 21. Rows built with M name none.
constexpr Item kAktivitaet[] = {
    {Mx(5, 6, 7, 8), Band(21).Negative(20)},
    {Mx(10, 13, 15), Band(31).Negative(30)},
    {Mx(11, 12, 81), Band(41).Negative(40)},
    {Mx(20, 21), Band(51).Negative(50)},
    {M(22, 23), Band(61)},
    {M(42), Band(71)},
};
constexpr Item kSoziabilitaet[] = {
    {Mx(31, 34, 36, 37), Band(111).Negative(110)},
    {M(66, 68), Band(121)},
    {M(69, 70), Band(131)},
    {M(33), Above(2.5L, 141).Else(142)},
    {M(181), Band(151)},
    {M(35), Band(161)},
};
// Limits are listed from high to low. The pair 3.33 and 1.67 lies above the 2.67 and 1.33 of
// kAusdruck, so a value of 3.0 lies in the middle step here but in the top step there.
constexpr Item kRisiko[] = {
    {M(50, 51, 52, 53, 54), Band(211)},
    {M(62, 63), Above(3.33L, 221).Above(1.67L, 223).Else(225)},
    {M(127, 128, 129, 130), Band(231)},
    {M(167, 170, 171, 174), Band(241)},
};
constexpr Item kImpulsivitaet[] = {
    {M(2, 3), Band(311)},
    {M(134, 135), Above(3.33L, 321).Above(1.67L, 323).Else(325)},
    {M(27), Band(331)},
    {M(111, 112), Band(341)},
};
constexpr Item kAusdruck[] = {
    {M(85, 86, 93), Band(411)},
    {M(99), Above(2.0L, 421).Else(422)},
    {M(136, 141, 142, 143, 145), Band(431)},
    {M(88, 89, 90, 91, 92), Above(2.67L, 441).Above(1.33L, 443).Else(445)},
};
constexpr Item kReflexion[] = {
    {M(64, 65), Above(2.67L, 511).Above(1.33L, 513).Else(515)},
    {M(185, 186, 187, 188), Band(521)},
    {M(119), Above(2.0L, 531).Else(535)},
};
// The limits 2.67 and 1.33 cut a range of 0 to 4 into near-equal thirds, with three blocks two
// numbers apart, such as 611, 613 and 615. The last row has one limit and two blocks.
constexpr Item kVerantwortung[] = {
    {M(60, 61), Above(2.67L, 611).Above(1.33L, 613).Else(615)},
    {M(43, 44), Above(2.67L, 621).Above(1.33L, 623).Else(625)},
    {M(100, 101, 105), Above(2.67L, 631).Above(1.33L, 633).Else(635)},
    {M(109), Above(2.0L, 641).Else(645)},
};

// The order differs from kSubAreas: Soziabilität is second here and fourth there. The letter joins
// the two tables, not the position, so a row must keep its letter when it moves.
constexpr Section kSections[] = {
    {'A', 10, kAktivitaet},   {'S', 101, kSoziabilitaet}, {'R', 201, kRisiko},
    {'I', 301, kImpulsivitaet}, {'U', 401, kAusdruck},    {'X', 501, kReflexion},
    {'V', 601, kVerantwortung},
};

}  // namespace

const StandardReport kExtInt = {
    "EXTINT", kExtintSubAreas, kSections, 990, "Zusammenfassung im Test Extraversion/Introversion:",
    // the last section (Verantwortlichkeit) ends short, without a page check
    {.afterSection = 35, .lastSectionShort = true, .progressStep = 14, .beforeSummary = 31, .afterSummaryText = 36},
};

}  // namespace script

void ReportExtInt(const persons::ResultRecord& result, bool male, const std::string& personName) {
  script::WriteStandardReport(script::kExtInt, result, male, personName);
}

}  // namespace zor::evaluation
