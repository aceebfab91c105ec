// The Sexualität report (SEX): male and female averages, the overall text by
// fixed Score40 levels, a summary with headings and pole lines of its own.
#include "analyse/evaluation/report_pieces.h"
#include "analyse/evaluation/report_scripts.h"
#include "analyse/evaluation/report_texts.h"
#include "analyse/evaluation/result_file.h"
#include "analyse/printer/printer_types.h"
#include "platform/cp437.h"

namespace zor::evaluation {
namespace script {

namespace {

using namespace zor::literals;

// S 4. Only when Score40 > 24.
void ScheuGuarded(Script& s) {
  // The survey reaches this mean on the "true" path, so question 67 and blocks 1040 to 1042 are
  // listed although the text is conditional. In a report, a Score40 of 25 and a mean of 1 give
  // 1041.
  if (s.When(s.Score40() > 24)) s.Write(s.Mean(M(67)), Above(1.6L, 1040).Above(0.8L, 1041).Else(1042));
}
// R 4. M(116) > 2.4: a man with Score40 ≥ 24 gets 1140, a woman with Score40 < 16 gets 1145.
void ErregungM116(Script& s) {
  // The mean is taken before the decision, so question 116 is recorded on every survey pass, even
  // the one that returns here.
  if (!s.When(s.Mean(M(116)) > 2.4L)) return;
  // The braces tie the else to Male(); without them it would belong to the inner test and women
  // would get no text. A man below 24 and a woman at 16 or above get nothing.
  if (s.Male()) {
    if (s.When(s.Score40() >= 24)) s.Block(1140);
  } else if (s.When(s.Score40() < 16)) {
    s.Block(1145);
  }
}

// Blocks for men and women lie side by side: Band(110) covers 110 to 114 for men and Band(115)
// covers 115 to 119 for women. A single rule without Men or Women serves both.
constexpr Item kAggressiv[] = {
    {M(15), Men(Band(110)), Women(Band(115))},
    {M(90), Men(Three(120, 121, 122)), Women(Three(125, 126, 127))},
    {M(141), Three(130, 131, 132)},
};
// A rule without Else writes nothing when no threshold is passed, as for question 125 at 2.8 or
// less. Question 76 has only a Women rule, so the men's rule stays kNone and writes nothing.
constexpr Item kBefriedigung[] = {
    {M(60), Men(Above(2.0L, 210).Else(211)), Women(Above(2.0L, 215).Else(216))},
    {M(145), Men(Three(220, 221, 222)), Women(Three(225, 226, 227))},
    {M(122), Men(Three(230, 231, 232)), Women(Three(235, 236, 237))},
    {M(143), Men(Band(240)), Women(Band(245))},
    {M(101), Men(Above(2.8L, 250).Else(251)), Women(Above(2.8L, 255).Else(256))},
    {M(125), Men(Above(2.8L, 260)), Women(Above(2.8L, 265))},
    {M(76), Women(Above(2.0L, 270))},
};
constexpr Item kEkel[] = {
    {M(7), Above(2.0L, 310).Else(311)},
    {M(8, 12), Men(Band(320)), Women(Band(325))},
    {M(48), Above(2.0L, 330).Else(331)},
};
// Mx gives -1 when the answers spread too far, which Negative(410) turns into a block of its own,
// just below the band 411 to 415.
constexpr Item kHemmnisse[] = {
    {Mx(23, 26, 28), Band(411).Negative(410)},
    {M(38), Men(Band(420)), Women(Band(430))},
    {M(30), Band(440)},
    {M(43), Above(2.4L, 450)},
    {(M(64) + M(62)) / 2, Above(2.6L, 460).Above(1.3L, 461).Else(462)},
};
// The factor 3 applies to the first mean only, because it is multiplied in before the sum is
// built. Means of 3 and 1 give (9 + 1) / 4 = 2.5 and so block 511.
constexpr Item kGrosszuegig[] = {
    {(3 * M(27, 32, 45) + M(35)) / 4, Above(3.0L, 510).Above(1.0L, 511).Else(514)},
    {M(41, 99), Band(520)},
    {M(39), Above(2.5L, 530)},
    {M(79, 80), Above(2.7L, 540).Above(1.3L, 541).Else(542)},
};
constexpr Item kRomantik[] = {
    {(M(5) + M(6)) / 2, Band(610)},
    {M(14, 15), Men(Band(620)), Women(Band(625))},
    {(2 * M(86, 88) + M(84)) / 3, Men(Band(630)), Women(Band(635))},
    {M(21), Men(Above(3.2L, 640).Above(1.6L, 641).Else(642)), Women(Above(3.2L, 645).Above(1.6L, 646).Else(647))},
};
// The chain ends with AtLeast(0, …) instead of Else, so that a mean of -1 matches no step and
// writes only the Negative block.
constexpr Item kTreue[] = {
    {Mx(17, 19), Men(Above(3.2L, 711).Above(1.6L, 712).AtLeast(0, 713).Negative(710)),
     Women(Above(3.2L, 716).Above(1.6L, 717).AtLeast(0, 718).Negative(715))},
    {M(11, 20), Men(Band(720)), Women(Band(725))},
};
// The function stands between the rows because items are written in array order, which places
// blocks 1040 to 1042 between 1030 and 1050.
constexpr Item kScheu[] = {
    {M(147), Above(3.2L, 1010).Above(2.4L, 1011)},
    {M(148), Men(Above(3.2L, 1020)), Women(Above(3.2L, 1025))},
    {M(47), Above(2.4L, 1030)},
    ScheuGuarded,
    {M(62), Above(2.0L, 1050)},
};
constexpr Item kErregung[] = {
    {M(152), Men(Band(1110)), Women(Band(1115))},
    {M(153), Above(2.4L, 1120)},
    {M(104), Men(Band(1130)), Women(Band(1135))},
    ErregungM116,
};
constexpr Item kPorno[] = {
    {M(103), Men(Three(1210, 1211, 1212)), Women(Three(1215, 1216, 1217))},
};

// One section of the report. The rules men and women are applied to Score40, whereas the rules
// inside items are applied to means of answers, so their thresholds are on different scales.
struct SexSection {
  char letter;
  long double maleAverage, femaleAverage;  // of the header
  std::int16_t lead;                       // a block before the overall text, or 0
  Rule men, women;                         // the overall text by Score40
  std::span<const Item> items;
};

// The two sexes have four levels with different limits: a Score40 of 26 gives a man 901 (24 or
// more) but a woman 905, her highest.
constexpr Rule kUMen = AtLeast(32, 900).AtLeast(24, 901).AtLeast(16, 902).Else(903);
constexpr Rule kUWomen = AtLeast(24, 905).AtLeast(16, 906).AtLeast(8, 907).Else(908);
// This sub-area has limits of its own in place of those in Levels: a Score40 of 23 reaches 22 and
// gives 1001.
constexpr Rule kS = AtLeast(31, 1000).AtLeast(22, 1001).AtLeast(13, 1002).Else(1003);

// The array order is the order of the sections in the report. A section with empty items has just
// its header and overall text, and for 'M' also the lead block 1300.
constexpr SexSection kSections[] = {
    {'Z', 22.0L, 17.0L, 0, Levels(10), Levels(15), {}},
    {'A', 23.0L, 17.0L, 0, Levels(100), Levels(105), kAggressiv},
    {'B', 20.0L, 20.0L, 0, Levels(200), Levels(200), kBefriedigung},
    {'E', 16.0L, 24.0L, 0, Levels(300), Levels(300), kEkel},
    {'H', 10.0L, 12.0L, 0, Levels(400), Levels(400), kHemmnisse},
    {'G', 28.0L, 30.0L, 0, Levels(500), Levels(500), kGrosszuegig},
    {'I', 15.0L, 29.0L, 0, Levels(600), Levels(605), kRomantik},
    {'T', 22.0L, 26.0L, 0, Levels(700), Levels(705), kTreue},
    {'L', 21.0L, 19.0L, 0, Levels(800), Levels(805), {}},
    {'U', 29.0L, 12.0L, 0, kUMen, kUWomen, {}},
    {'S', 18.0L, 23.0L, 0, kS, kS, kScheu},
    {'R', 24.0L, 16.0L, 0, Levels(1100), Levels(1100), kErregung},
    {'O', 21.0L, 20.0L, 0, Levels(1200), Levels(1200), kPorno},
    {'M', 32.0L, 8.0L, 1300, Levels(1310), Levels(1315), {}},
};

struct SexSummary {
  char letter;
  std::string_view heading;
  long double maleAverage, femaleAverage;  // of the bars
  int lead;                                // the pole line: spaces, low word, spaces, high word
  std::string_view low;
  int gap;
  std::string_view high;
};

// The summary runs alphabetically by letter, unlike kSections. Its averages feed the bars only and
// the section headers take theirs from kSections, so changing one table leaves the other as it is.
constexpr SexSummary kSummary[] = {
    {'A', "Teilbereich aggressive Sexualität:"_cp, 23.0L, 17.0L, 22, "nicht aggressiv"_cp, 15, "aggressiv"_cp},
    {'B', "Teilbereich sexuelle Befriedigung:"_cp, 22.0L, 18.0L, 22, "unbefriedigt"_cp, 17, "befriedigt"_cp},
    {'E', "Teilbereich sexueller Ekel:"_cp, 16.0L, 24.0L, 24, "schwach"_cp, 23, "stark"_cp},
    {'G', "Teilbereich sexuelle Großzügigkeit:"_cp, 28.0L, 30.0L, 24, "streng"_cp, 22, "großzügig"_cp},
    {'H', "Teilbereich religiöse Hemmnisse und Prüderie:"_cp, 10.0L, 12.0L, 23, "ungehemmt"_cp, 21, "gehemmt"_cp},
    {'I', "Teilbereich Romantik:"_cp, 15.0L, 29.0L, 22, "unromantisch"_cp, 18, "romantisch"_cp},
    {'L', "Teilbereich sexuelle Libido:"_cp, 21.0L, 19.0L, 24, "schwach"_cp, 23, "stark"_cp},
    {'M', "Teilbereich Männlichkeit/Weiblichkeit:"_cp, 31.0L, 10.0L, 24, "weiblich"_cp, 20, "männlich"_cp},
    {'O', "Teilbereich Pornographie:"_cp, 21.0L, 20.0L, 24, "schwach"_cp, 23, "stark"_cp},
    {'R', "Teilbereich sexuelle Erregung:"_cp, 24.0L, 16.0L, 20, "schwer erregbar"_cp, 14, "leicht erregbar"_cp},
    // "scheu" at the high end, like the high score of every other sub-area
    {'S', "Teilbereich sexuelle Scheu:"_cp, 18.0L, 23.0L, 21, "aufgeschlossen"_cp, 19, "scheu"_cp},
    {'T', "Teilbereich Treue:"_cp, 22.0L, 26.0L, 25, "untreu"_cp, 24, "treu"_cp},
    {'U', "Teilbereich unpersönliche Sexualität:"_cp, 29.0L, 20.0L, 23, "persönlich"_cp, 17, "unpersönlich"_cp},
    {'Z', "Teilbereich Selbstzufriedenheit:"_cp, 22.0L, 17.0L, 22, "unzufrieden"_cp, 19, "zufrieden"_cp},
};

// The 14 sections bring the progress to 6.6 * 14 = 92.4 percent. A 15th would reach 99 and a 16th
// would pass 100, so the step depends on the length of kSections.
constexpr double kProgressStep = 6.6;
constexpr int kPageCheck = 35;  // after each section and each summary block
constexpr char kScaleMark = static_cast<char>(179);  // │

std::string NameOf(char letter) {
  for (const SubArea& area : kSexSubAreas)
    if (area.letter == letter) return area.name.Padded();
  return {};
}

// The person's bar is measured against the maximum in the result, the two averages against a fixed
// 40, so the averages in the table must be given on the scale of 40.
void WriteSummary(const SexSummary& block, const std::string& label, const persons::ResultRecord& result) {
  const std::size_t i = persons::ScaleIndex(block.letter);
  WriteResultLine(std::string(printer::PrinterType.BoldOn.Text()) + std::string(block.heading) +
                  std::string(printer::PrinterType.BoldOff.Text()));
  WriteResultLine("");
  WriteResultLine(MakeBar(label, result.Score[i], result.MaxScore[i]));
  WriteResultLine(MakeBar(std::string("    Durchschnitt männlich"_cp), block.maleAverage, 40.0L));
  WriteResultLine(MakeBar(std::string("    Durchschnitt weiblich"), block.femaleAverage, 40.0L));
  // The marks stand in columns 27 and 56, counted from 0, and the pole words are placed around
  // them: with lead 24 and gap 23, "schwach" fills 24 to 30 and "stark" 54 to 58, each centred on
  // its mark.
  WriteResultLine(std::string(27, ' ') + kScaleMark + std::string(28, ' ') + kScaleMark);
  WriteResultLine(std::string(static_cast<std::size_t>(block.lead), ' ') + std::string(block.low) +
                  std::string(static_cast<std::size_t>(block.gap), ' ') + std::string(block.high));
  // The blank lines only separate blocks on the same page; after a page break they would push the
  // next block down.
  if (!PageCheck(kPageCheck)) {
    WriteResultLine("");
    WriteResultLine("");
  }
}

}  // namespace

Survey SurveySex() {
  Survey survey;
  for (const SexSection& section : kSections) {
    survey.AddBlock(section.lead);
    SurveyRule(section.men, survey);
    SurveyRule(section.women, survey);
    SurveyItems(section.items, section.letter, survey);
  }
  // ReportSex passes the same number to WriteSummaryOpening, so the two must change together for
  // the list to match the report.
  survey.AddBlock(2000);
  survey.Finish();
  return survey;
}

}  // namespace script

void ReportSex(const persons::ResultRecord& result, bool male, const std::string& personName) {
  using namespace script;
  BeginReport("SEX");
  int k = 0;
  for (const SexSection& section : kSections) {
    ++k;
    const std::size_t i = persons::ScaleIndex(section.letter);
    CheckQuestionFile("SEX");
    WriteScaleHeaderMF(NameOf(section.letter), result.Score[i], result.MaxScore[i], section.maleAverage,
                       section.femaleAverage);
    // A new Script for each section works out Score40 for that letter and starts v at 0, so no
    // kept value passes into the next section.
    Script s(result, male, section.letter);
    // Outside a survey, Block passes its number on without testing it, so a lead of 0 has to be
    // filtered here.
    if (section.lead != 0) s.Block(section.lead);
    s.Write(s.Score40(), male ? section.men : section.women);
    for (const Item& item : section.items) s.Run(item);
    EndSection(false, kPageCheck, kProgressStep * k);
  }
  // The title moves to a new page when more than 31 lines are used. After the text the limit is
  // 36, and one blank line follows if that check starts a page.
  WriteSummaryOpening("Zusammenfassung im Test Sexualität:"_cp, 2000, 31, 36, 1);
  const std::string label = BarLabel(personName);
  for (const SexSummary& block : kSummary) WriteSummary(block, label, result);
  EndReport();
}

}  // namespace zor::evaluation
