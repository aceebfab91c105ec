// The five reports, each driven from result records whose answers select
// known blocks; the expected numbers are worked out by hand from the tables
// of each script. The texts are numbered fixtures, so every written block
// stands on a line of its own as its number.
#include <gtest/gtest.h>

#include <functional>

#include "platform/cp437.h"
#include "tests/evaluation/report_run.h"

namespace zor::evaluation {
namespace {

using namespace testing;
using zor::testing::TempDir;

// Source literals are UTF-8, while the report is written in code page 437, where an umlaut takes
// one byte. Expected texts with umlauts must be converted before they are compared or measured, so
// that size() counts columns.
std::string Cp(std::string_view utf8) { return platform::Utf8ToCp437(utf8); }

struct Override {
  int question;
  int value;  // -1: not answered
};

// Changes its own copy of the record and applies the overrides in list order. Any negative value
// clears the answer, not only -1.
ResultRecord With(ResultRecord r, std::initializer_list<Override> overrides) {
  for (const Override& o : overrides) {
    if (o.value < 0) SetNotAnswered(r, o.question);
    else SetAnswer(r, o.question, o.value);
  }
  return r;
}

// One complete report run. The whole sequence of written blocks is compared in order, so a block
// that is added, dropped or moved fails the case.
struct Case {
  const char* name;
  // The numbers do not follow the order of the table: 1 is Extraversion/Introversion, 2
  // Sexualität, 3 Politik, 4 the Feingef cases and 5 the Ausgegl cases.
  int testNo;
  bool male;
  ResultRecord record;
  // Within an item the number shows the level that was chosen: of 211 to 215, the first report
  // writes 211 when all answers are 4 and 215 when all are 0.
  std::vector<int> expected;
};

// All answers 4 with full points: the first level everywhere; all 0 with no
// points: the last; all 2 at half the points with a few answers changed.
const std::vector<Case>& Cases() {
  // Built once, on the first call, which can come from the name generator below as well as from a
  // test. Tests address the cases by index, so the position in this list identifies a case.
  static const std::vector<Case> cases = {
      {"ExtIntTop", 1, true, Answered(4),
       {10, 21, 31, 41, 51, 61, 71, 101, 111, 121, 131, 141, 151, 161, 201, 211, 221, 231, 241, 301, 311,
        321, 331, 341, 401, 411, 421, 431, 441, 501, 511, 521, 531, 601, 611, 621, 631, 641, 990}},
      {"ExtIntBottom", 1, false, Answered(0, 0),
       {14, 25, 35, 45, 55, 65, 75, 105, 115, 125, 135, 142, 155, 165, 205, 215, 225, 235, 245, 305, 315,
        325, 335, 345, 405, 415, 422, 435, 445, 505, 515, 525, 535, 605, 615, 625, 635, 645, 990}},
      {"ExtIntMixed", 1, true,
       With(Answered(2, 20), {{5, 4}, {6, 4}, {7, 4}, {8, 0}, {81, -1}, {20, 4}, {21, 1}, {42, 4}, {35, 1},
                              {2, 3}, {3, 4}, {27, 0}, {60, 3}, {61, 3}}),
       {12, 20, 33, 40, 52, 63, 71, 103, 113, 123, 133, 142, 153, 164, 203, 213, 223, 233, 243, 303, 311,
        323, 335, 343, 402, 413, 422, 433, 443, 503, 513, 523, 535, 603, 611, 623, 633, 645, 990}},
      {"PolitikTop", 3, true, Answered(4),
       {100, 110, 121, 130, 140, 200, 210, 220, 225, 230, 240, 300, 310, 320, 400, 410, 420, 500, 510, 520,
        530, 600, 610, 620, 700, 710, 720, 1000}},
      {"PolitikBottom", 3, true, Answered(0, 0),
       {104, 114, 125, 132, 144, 204, 214, 224, 232, 242, 304, 312, 322, 404, 414, 421, 504, 512, 522, 604,
        614, 624, 704, 712, 722, 1000}},
      {"PolitikMixed", 3, false,
       With(Answered(2, 20), {{27, 4}, {34, 0}, {68, 3}, {71, 3}, {75, 3}, {112, 3}}),
       {103, 112, 120, 131, 142, 203, 212, 221, 225, 231, 241, 303, 311, 321, 401, 412, 420, 503, 511, 521,
        530, 602, 612, 622, 703, 711, 721, 1000}},
      {"AusgeglTop", 5, true, Answered(4),
       {100, 110, 120, 130, 140, 200, 210, 220, 230, 240, 300, 310, 320, 330, 340, 400, 410, 420, 430, 440,
        500, 510, 520, 530, 540, 600, 610, 620, 630, 640, 700, 710, 720, 730, 740, 750, 1000}},
      {"AusgeglBottom", 5, true, Answered(0, 0),
       {104, 114, 124, 134, 142, 204, 214, 222, 232, 304, 312, 322, 337, 342, 404, 412, 424, 432, 441, 504,
        514, 524, 537, 542, 604, 611, 621, 704, 713, 723, 732, 742, 751, 1000}},
      {"AusgeglMixed", 5, false,
       With(Answered(2, 20), {{196, 4}, {191, 2}, {58, 0}, {65, 0}, {69, 0}, {72, 0}}),
       {103, 112, 122, 132, 141, 150, 201, 212, 221, 231, 302, 311, 322, 336, 341, 403, 411, 422, 431, 441,
        504, 512, 522, 532, 541, 601, 611, 621, 701, 712, 722, 731, 741, 751, 1000}},
      {"FeingefTop", 4, true, Answered(4),
       {100, 110, 120, 130, 140, 150, 160, 200, 210, 220, 300, 310, 320, 330, 340, 350, 360, 400, 410, 420,
        430, 440, 450, 500, 510, 520, 530, 540, 550, 1000}},
      {"FeingefBottom", 4, true, Answered(0, 0),
       {104, 112, 125, 132, 142, 153, 164, 204, 214, 225, 304, 314, 322, 334, 348, 354, 362, 404, 414, 421,
        436, 444, 452, 504, 514, 525, 532, 542, 551, 1000}},
      {"FeingefMixed", 4, true, With(Answered(2, 20), {{31, 4}, {52, 4}, {11, 3}, {90, 4}}),
       {102, 110, 120, 131, 141, 151, 162, 202, 212, 221, 302, 312, 321, 332, 344, 354, 361, 402, 412, 420,
        430, 442, 451, 502, 512, 523, 531, 541, 551, 1000}},
      {"SexTopMan", 2, true, Answered(4),
       {10,   100,  110,  120,  130,  200,  210,  220,  230,  240,  250,  260,  300,  310,  320,  330,
        400,  411,  420,  440,  450,  460,  500,  510,  520,  530,  540,  600,  610,  620,  630,  640,
        700,  711,  720,  800,  900,  1000, 1010, 1020, 1030, 1040, 1050, 1100, 1110, 1120, 1130, 1140,
        1200, 1210, 1300, 1310, 2000}},
      {"SexTopWoman", 2, false, Answered(4),
       {15,   105,  115,  125,  130,  200,  215,  225,  235,  245,  255,  265,  270,  300,  310,  325,
        330,  400,  411,  430,  440,  450,  460,  500,  510,  520,  530,  540,  605,  610,  625,  635,
        645,  705,  716,  725,  805,  905,  1000, 1010, 1025, 1030, 1040, 1050, 1100, 1115, 1120, 1135,
        1200, 1215, 1300, 1315, 2000}},
      {"SexBottomMan", 2, true, Answered(0, 0),
       {14,  104, 114, 122, 132, 204, 211, 222, 232, 244, 251, 304, 311, 324, 331, 404, 415, 424,
        444, 462, 504, 514, 524, 542, 604, 614, 624, 634, 642, 704, 713, 724, 804, 903, 1003, 1104,
        1114, 1134, 1204, 1212, 1300, 1314, 2000}},
      {"SexBottomWoman", 2, false, Answered(0, 0),
       {19,  109, 119, 127, 132, 204, 216, 227, 237, 249, 256, 304, 311, 329, 331, 404, 415, 434,
        444, 462, 504, 514, 524, 542, 609, 614, 629, 639, 647, 709, 718, 729, 809, 908, 1003, 1104,
        1119, 1139, 1204, 1217, 1300, 1319, 2000}},
  };
  return cases;
}

// The parameter is an index into Cases(), not the case itself.
class ReportBlocks : public ::testing::TestWithParam<std::size_t> {};

// The temporary directory has to exist before RunReport and outlive it, because the report works
// with files in the current directory.
TEST_P(ReportBlocks, WritesTheBlocksTheScriptChooses) {
  const Case& c = Cases()[GetParam()];
  TempDir dir;
  EXPECT_EQ(WrittenBlocks(RunReport(c.testNo, c.record, c.male)), c.expected) << c.name;
}

// Range leaves out its end, so 0 to 16 yields the indices 0 to 15 for the sixteen cases; a further
// case runs only if this bound grows with the table. The case name becomes part of the test name,
// so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Scenarios, ReportBlocks, ::testing::Range<std::size_t>(0, 16),
                         [](const auto& info) { return std::string(Cases()[info.param].name); });

// The band and threshold limits are extended values: a mean that is exactly
// 2.4 or 3.2 in extended precision does not lie above it.
TEST(ReportThresholds, ExactLimitsBelongToTheLowerBand) {
  // As a double, 2.4 is slightly smaller than the extended quotient 12/5. A limit kept as a double
  // would therefore count that mean as lying above it and choose 212 instead of 213. The row with
  // 2.6 shows where the next higher level begins.
  const struct {
    int testNo;
    std::initializer_list<Override> answers;
    // The blocks first to last are the alternatives of one item; exactly one of them, expected,
    // has to be written.
    int first, last, expected;
  } cases[] = {
      {1, {{50, 2}, {51, 2}, {52, 2}, {53, 3}, {54, 3}}, 211, 215, 213},  // 12/5 = 2.4
      {1, {{50, 2}, {51, 3}, {52, 2}, {53, 3}, {54, 3}}, 211, 215, 212},  // 2.6
      {1, {{136, 3}, {141, 3}, {142, 3}, {143, 3}, {145, 4}}, 431, 435, 432},  // 16/5 = 3.2
      {4, {{2, 2}, {96, 2}, {98, 2}, {99, 2}, {97, 4}}, 410, 414, 412},   // (4 * 2 + 4) / 5 = 2.4
      {5, {{116, 3}, {39, 3}, {66, 3}, {184, 3}, {117, 4}}, 120, 124, 121},  // (4 * 3 + 4) / 5 = 3.2
      {1, {{62, 4}, {63, 3}}, 221, 225, 221},  // 3.5 > 3.33
      {1, {{62, 2}, {63, 1}}, 221, 225, 225},  // 1.5 is not above 1.67
  };
  for (const auto& c : cases) {
    TempDir dir;
    // Questions without an override keep the answer 1, so they leave the item under test alone and
    // only the blocks of its range are looked at.
    const auto blocks = WrittenBlocks(RunReport(c.testNo, With(Answered(1, 20), c.answers)));
    // The braces make a vector holding the one number. With parentheses, 213 would become 213
    // zeros.
    EXPECT_EQ(BlocksIn(blocks, c.first, c.last), std::vector<int>{c.expected}) << c.testNo << " " << c.first;
  }
}

// The Sexualität report: overall texts by fixed Score40 levels, split by sex.
TEST(ReportSex, OverallTextsByLevelAndSex) {
  // The rows sit on both sides of the level limits. For Z, 32 gives 10 but 31 gives 11, and a
  // woman's 8 gives 18 but 7 gives 19. S has its steps at 31, 22 and 13 and does not depend on
  // sex. For U the split differs: at 24 a man gets the second text of his series, 901, while a
  // woman still gets the first of hers, 905.
  const struct {
    char letter;
    int score40;  // -1: MaxScore 0
    bool male;
    // The range can cover more than one text: for M it takes in 1300, written for both sexes, and
    // the variant after it, 1310 or 1318.
    int first, last;
    std::vector<int> expected;
  } cases[] = {
      {'Z', 24, true, 10, 19, {11}},     {'Z', 24, false, 10, 19, {16}},   {'Z', 7, true, 10, 19, {14}},
      {'Z', 7, false, 10, 19, {19}},     {'Z', 32, true, 10, 19, {10}},    {'Z', 31, true, 10, 19, {11}},
      {'Z', 8, false, 10, 19, {18}},     {'Z', -1, true, 10, 19, {12}},    {'A', -1, false, 100, 109, {107}},
      {'B', -1, false, 200, 204, {202}}, {'B', 32, false, 200, 204, {200}}, {'T', 16, true, 700, 709, {702}},
      {'T', 16, false, 700, 709, {707}}, {'L', 23, true, 800, 809, {802}},  {'L', 8, false, 800, 809, {808}},
      {'U', 35, false, 900, 908, {905}}, {'U', 35, true, 900, 908, {900}},  {'U', 24, true, 900, 908, {901}},
      {'U', 23, true, 900, 908, {902}},  {'U', 15, true, 900, 908, {903}},  {'U', 24, false, 900, 908, {905}},
      {'U', 23, false, 900, 908, {906}}, {'U', 8, false, 900, 908, {907}},  {'U', 7, false, 900, 908, {908}},
      {'S', 31, true, 1000, 1003, {1000}}, {'S', 30, false, 1000, 1003, {1001}},
      {'S', 22, true, 1000, 1003, {1001}}, {'S', 21, true, 1000, 1003, {1002}},
      {'S', 13, true, 1000, 1003, {1002}}, {'S', 12, false, 1000, 1003, {1003}},
      {'M', 40, true, 1300, 1319, {1300, 1310}}, {'M', 8, false, 1300, 1319, {1300, 1318}},
      {'I', 24, false, 600, 609, {606}}, {'R', 0, true, 1100, 1104, {1104}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    ResultRecord r = Answered(0, 20);
    // Without a maximum there is no ratio to grade, and the middle text is expected: 12 for Z, 107
    // for a woman in A, 202 for B. The score of 7 is not zero, so the result must come from the
    // zero maximum and not from an empty score.
    if (c.score40 < 0) {
      r.Score[persons::ScaleIndex(c.letter)] = 7;
      r.MaxScore[persons::ScaleIndex(c.letter)] = 0;
    } else {
      SetScore40(r, c.letter, c.score40);
    }
    EXPECT_EQ(BlocksIn(WrittenBlocks(RunReport(2, r, c.male)), c.first, c.last), c.expected)
        << c.letter << " " << c.score40 << (c.male ? " m" : " w");
  }
}

// Items split by sex, guarded by Score40, or with contradictory answers.
TEST(ReportSex, ItemsBySexAndGuard) {
  // The two T 1 pairs for a woman both add up to 4, yet 4 and 0 select 715 while 2 and 2 select
  // 717. Opposite answers are thus a case of their own and do not pass as a middle one. For a man,
  // an unanswered question leads to the same block 710 as the contradiction.
  const struct {
    const char* what;
    std::initializer_list<Override> answers;
    char letter;
    // Score40 of the sub-area named by letter, which can decide whether an item is written at all.
    // S 4 needs more than 24, so 25 writes 1040 and 24 nothing. R 4 is written for a man from 24
    // upwards and for a woman only below 16.
    int score40;
    bool male;
    int first, last;
    // An empty list means that no block of the range may appear.
    std::vector<int> expected;
  } cases[] = {
      {"S 4 above 24", {{67, 4}}, 'S', 25, true, 1040, 1042, {1040}},
      {"S 4 at 24", {{67, 4}}, 'S', 24, true, 1040, 1042, {}},
      {"S 4 low answer", {{67, 0}}, 'S', 30, false, 1040, 1042, {1042}},
      {"S 4 middle", {{67, 1}}, 'S', 30, false, 1040, 1042, {1041}},
      {"R 4 man below 24", {{116, 3}}, 'R', 23, true, 1140, 1145, {}},
      {"R 4 man at 24", {{116, 3}}, 'R', 24, true, 1140, 1145, {1140}},
      {"R 4 woman below 16", {{116, 3}}, 'R', 15, false, 1140, 1145, {1145}},
      {"R 4 woman at 16", {{116, 3}}, 'R', 16, false, 1140, 1145, {}},
      {"R 4 answer not above 2.4", {{116, 2}}, 'R', 40, true, 1140, 1145, {}},
      {"T 1 contradictory man", {{17, 4}, {19, 0}}, 'T', 20, true, 710, 718, {710}},
      {"T 1 contradictory woman", {{17, 4}, {19, 0}}, 'T', 20, false, 710, 718, {715}},
      {"T 1 unanswered", {{17, -1}, {19, 2}}, 'T', 20, true, 710, 718, {710}},
      {"T 1 middle woman", {{17, 2}, {19, 2}}, 'T', 20, false, 710, 718, {717}},
      {"H 1 contradictory", {{23, 4}, {26, 4}, {28, 0}}, 'H', 20, true, 410, 415, {410}},
      {"B 7 woman", {{76, 3}}, 'B', 20, false, 270, 270, {270}},
      {"B 7 man", {{76, 3}}, 'B', 20, true, 270, 270, {}},
      {"S 2 man", {{148, 4}}, 'S', 20, true, 1020, 1025, {1020}},
      {"S 2 woman", {{148, 4}}, 'S', 20, false, 1020, 1025, {1025}},
      {"G 1 middle", {{27, 2}, {32, 2}, {45, 2}, {35, 2}}, 'G', 20, true, 510, 514, {511}},
      {"G 1 exactly 1.0", {{27, 1}, {32, 1}, {45, 1}, {35, 1}}, 'G', 20, true, 510, 514, {514}},
      {"H 5 two questions", {{64, 3}, {62, 2}}, 'H', 20, true, 460, 462, {461}},
      {"A 2 woman three", {{90, 2}}, 'A', 20, false, 120, 127, {126}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    ResultRecord r = With(Answered(0, 20), c.answers);
    // The score is set apart from the answers, so the same answer can be tried just above and just
    // below a guard.
    SetScore40(r, c.letter, c.score40);
    EXPECT_EQ(BlocksIn(WrittenBlocks(RunReport(2, r, c.male)), c.first, c.last), c.expected) << c.what;
  }
}

// Finds the first line that equals the text as a whole; a line that merely contains it does not
// count.
std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& line, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i] == line) return i;
  // The size stands for "not found". Callers add the offset of the last line they need and assert
  // that it is below the size, which catches both an absent heading and a block that is cut short.
  return lines.size();
}

// The summary of the Sexualität report: its own headings, bars against the
// male and the female average, and pole lines; Sexuelle Scheu reads like
// every other sub-area, with "scheu" at the high end.
TEST(ReportSex, SummaryBlocks) {
  TempDir dir;
  ResultRecord r = Answered(2, 20);
  // 30 of 40 points are the 75% expected in the person's bar below.
  SetScore40(r, 'S', 30);
  const auto lines = Lines(RunReport(2, r, false, "Muster Erika"));
  const std::size_t s = IndexOf(lines, "Teilbereich sexuelle Scheu:");
  ASSERT_LT(s + 6, lines.size());
  const std::string full(1, '\xDB');
  const std::string empty(1, '\xB0');
  // A bar has 30 cells whatever its value; those after the filled ones are shaded, so the
  // percentage starts in the same column on each line.
  auto bar = [&](int cells) {
    std::string out;
    for (int i = 1; i <= 30; ++i) out += i <= cells ? full : empty;
    return out;
  };
  EXPECT_EQ(lines[s + 1], "");
  // The name is right-aligned in 25 columns: 13 blanks and the 12 characters of "Muster Erika".
  // 75% of 30 cells would be 22.5, and the half cell stays shaded.
  EXPECT_EQ(lines[s + 2], std::string(13, ' ') + "Muster Erika: " + bar(22) + " (75%)");
  EXPECT_EQ(lines[s + 3], Cp("    Durchschnitt männlich: ") + bar(13) + " (45%)");
  EXPECT_EQ(lines[s + 4], "    Durchschnitt weiblich: " + bar(17) + " (58%)");
  // The two marks stand below the first and the last cell of the bars: label and colon take 27
  // columns, so the cells occupy columns 27 to 56 counted from 0.
  EXPECT_EQ(lines[s + 5], std::string(27, ' ') + '\xB3' + std::string(28, ' ') + '\xB3');
  // The pole words are placed around those marks: "aufgeschlossen" covers columns 21 to 34 and
  // "scheu" 54 to 58.
  EXPECT_EQ(lines[s + 6], std::string(21, ' ') + "aufgeschlossen" + std::string(19, ' ') + "scheu");

  // The headers of B, M and U carry other averages than their bars.
  const struct {
    const char* header;
    const char* heading;
    // These are the points in the section header, padded to three places. They may differ from the
    // bar: the men's average of the second row is 80 in the header and 78% in the summary.
    const char* men;
    const char* women;
    // Cells and percentage are listed separately because neither can be worked out from the other
    // here: the women's 50% in the last row goes with 14 cells, not 15.
    int menCells, womenCells;
    const char* menPercent;
    const char* womenPercent;
  } pairs[] = {
      {"Sexuelle Befriedigung", "Teilbereich sexuelle Befriedigung:", " 50", " 50", 16, 13, "55", "45"},
      {"Männlichkeit/Weiblichkeit", "Teilbereich Männlichkeit/Weiblichkeit:", " 80", " 20", 23, 7, "78", "25"},
      {"Unpersönliche Sexualität", "Teilbereich unpersönliche Sexualität:", " 73", " 30", 21, 14, "73", "50"},
  };
  for (const auto& p : pairs) {
    const std::size_t h = IndexOf(lines, Cp("Ergebnis im Teilbereich \"" + std::string(p.header) + "\":"));
    ASSERT_LT(h + 5, lines.size()) << p.header;
    EXPECT_EQ(lines[h + 4], Cp(" Vom männlichen Durchschnitt erreichte Punkte: ") + p.men + " von 100");
    EXPECT_EQ(lines[h + 5], Cp(" Vom weiblichen Durchschnitt erreichte Punkte: ") + p.women + " von 100");
    const std::size_t b = IndexOf(lines, Cp(p.heading));
    ASSERT_LT(b + 4, lines.size()) << p.heading;
    // The person's own bar comes first, at b + 2, so the averages follow at b + 3 and b + 4.
    EXPECT_EQ(lines[b + 3], Cp("    Durchschnitt männlich: ") + bar(p.menCells) + " (" + p.menPercent + "%)");
    EXPECT_EQ(lines[b + 4], "    Durchschnitt weiblich: " + bar(p.womenCells) + " (" + p.womenPercent + "%)");
  }
}

// The summary blocks follow the section order, under the person's name cut
// to 25 characters or right-aligned in 25.
TEST(ReportSummary, SectionOrderAndBarLabel) {
  TempDir dir;
  // The name is longer than the label on purpose. It is converted first, so the 25 characters are
  // counted with the umlaut as one and end after the "H" of "Hans".
  const auto lines = Lines(RunReport(3, Answered(2, 20), true, Cp("Mustermann-Lüdenscheidt Hans")));
  std::vector<std::string> headings;
  // rfind with position 0 tests for a prefix. The section headers contain the same word but begin
  // with "Ergebnis im", so only summary headings are collected.
  for (const std::string& line : lines)
    if (line.rfind("Teilbereich ", 0) == 0) headings.push_back(line);
  const auto padded = [](const char* name) {
    // The padding is measured after the conversion: "Großzügigkeit" has 13 characters in code page
    // 437 and gets 17 blanks, whereas its UTF-8 form is two bytes longer. A name above 30
    // characters would make the unsigned difference wrap around.
    std::string n = Cp(name);
    return "Teilbereich " + n + std::string(30 - n.size(), ' ') + ":";
  };
  EXPECT_EQ(headings, (std::vector<std::string>{padded("Großzügigkeit"), padded("Sozialismus"), padded("Rassismus"),
                                                padded("Religionismus"), padded("Reaktionismus"),
                                                padded("Liberalismus"), padded("Pazifismus")}));
  const std::size_t g = IndexOf(lines, headings[0]);
  ASSERT_LT(g + 5, lines.size());
  EXPECT_EQ(lines[g + 2].substr(0, 27), Cp("Mustermann-Lüdenscheidt H: "));
  // The pole line is the fifth after the heading here, against the sixth in the Sexualität report,
  // which shows two averages.
  EXPECT_EQ(lines[g + 5], std::string(25, ' ') + "streng" + std::string(22, ' ') + Cp("großzügig"));
}

// Extraversion/Introversion ends its last section with one empty line and
// no page check; the others with three and the check.
TEST(ReportSummary, EmptyLinesBeforeTheSummary) {
  const struct {
    int testNo;
    int lastBlock;
    const char* title;
    // The first number is what the last section leaves behind, the second the empty lines that
    // precede the title in both reports.
    std::size_t emptyLines;
  } cases[] = {
      {1, 645, "Zusammenfassung im Test Extraversion/Introversion:", 1 + 3},
      {3, 721, "Zusammenfassung im Test Politik:", 3 + 3},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const auto lines = Lines(RunReport(c.testNo, Answered(2, 20)));
    // The block number is the last text of the last section for these answers, so everything
    // between it and the title is spacing.
    const std::size_t last = IndexOf(lines, std::to_string(c.lastBlock));
    const std::size_t title = IndexOf(lines, c.title);
    ASSERT_LT(last, title) << c.title;
    // A page end in this gap would show up as a rule and a footer, which are not empty lines.
    for (std::size_t i = last + 1; i < title; ++i) EXPECT_EQ(lines[i], "") << c.title << " line " << i;
    EXPECT_EQ(title - last - 1, c.emptyLines) << c.title;
    // The rule below the title is as long as the title. Both titles are plain ASCII, so their byte
    // count equals their width.
    EXPECT_EQ(lines[title + 1], std::string(std::string_view(c.title).size(), '\xC4'));
    EXPECT_EQ(lines[title + 2], "");
    EXPECT_EQ(lines[title + 3], c.testNo == 1 ? "990" : "1000");
  }
}

// A summary text whose last paragraph is not marked as ending is written all
// the same, exactly as if it were.
TEST(ReportSummary, TextThatDoesNotEndItsParagraph) {
  for (int testNo : {2, 4}) {
    std::string ended;
    std::string open;
    // Each pass gets its own directory, so the altered text file of one cannot reach the other.
    for (bool endsParagraph : {true, false}) {
      TempDir dir;
      WriteTestFixture(testNo);
      const int block = testNo == 2 ? 2000 : 1000;
      std::string texts = TempDir::ReadFile(CodeOf(testNo) + ".W");
      // Blocks are numbered from 1 and records are stored from 0, so block 2000 begins at 1999
      // times the record size. Only the flag byte of that record is changed; the text itself stays
      // as it was.
      texts[static_cast<std::size_t>(block - 1) * kTextRecordSize + layout::kWParagraphEnd] = endsParagraph ? 1 : 0;
      TempDir::WriteFile(CodeOf(testNo) + ".W", texts);
      (endsParagraph ? ended : open) = RunReport(testNo, Answered(2, 20));
    }
    EXPECT_EQ(open, ended) << testNo;
    // Without this check two reports that both lack the summary text would also count as equal.
    EXPECT_NE(IndexOf(Lines(open), testNo == 2 ? "2000" : "1000"), Lines(open).size()) << testNo;
  }
}

// The counted line of every line of ERGEBNIS.TXT: the ResultLineCount after
// it was written. The rule text (two empty lines and the rule) is one counted
// line; a footer counts none (-1).
std::vector<int> CountedLines(const std::vector<std::string>& lines) {
  const std::string rule(65, '\xC4');
  std::vector<int> counted;
  int count = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].empty() && lines[i].back() == '\f') {
      counted.push_back(-1);
    } else if (lines[i] == rule && i >= 2) {
      count -= 1;  // the two empty lines before it were counted one each
      counted[i - 2] = counted[i - 1] = count;
      counted.push_back(count);
    } else {
      counted.push_back(++count);
    }
  }
  return counted;
}

// The summary text as `lines` paragraphs of one line each, written after
// the numbered texts so that its index record is the one found.
void WriteSummaryText(int testNo, int summaryBlock, int lines) {
  const std::string code = CodeOf(testNo);
  std::string index = TempDir::ReadFile(code + ".I");
  std::string texts = TempDir::ReadFile(code + ".W");
  const auto first = static_cast<std::int32_t>(texts.size() / kTextRecordSize);
  index += WriteIndexRecord({static_cast<std::int16_t>(summaryBlock), first, static_cast<std::int16_t>(lines)});
  for (int i = 0; i < lines; ++i) {
    std::string piece = std::to_string(summaryBlock);
    testrun::DescrambleText(piece);
    texts += WriteTextRecord({piece, true});
  }
  TempDir::WriteFile(code + ".I", index);
  TempDir::WriteFile(code + ".W", texts);
}

struct PagesCase {
  const char* name;
  int testNo;
  int summaryBlock;
  friend void PrintTo(const PagesCase& c, std::ostream* os) { *os << c.name; }
};

class ReportPages : public ::testing::TestWithParam<PagesCase> {};

// A summary text that ends on line 36 is followed by two empty lines and the
// first summary block; where that fills the page exactly, the page still
// ends there with its rule and footer, and no page holds more than 45 lines.
TEST_P(ReportPages, ASummaryTextEndingOnLine36KeepsEveryPageAt45Lines) {
  const PagesCase& c = GetParam();
  TempDir dir;
  testrun::MakeKeyStream();
  zor::testing::WriteNumberedReportTexts(CodeOf(c.testNo));
  const std::string number = std::to_string(c.summaryBlock);
  const ResultRecord record = Answered(2, 20);
  // Where a summary text of one line stands decides how long it must be.
  const std::vector<std::string> probe = Lines(RunReport(c.testNo, record));
  const std::size_t at = IndexOf(probe, number);
  ASSERT_LT(at, probe.size());
  const int start = CountedLines(probe)[at] % 45;
  const int length = start <= 36 ? 37 - start : (46 - start) + 35;
  WriteSummaryText(c.testNo, c.summaryBlock, length);

  const std::vector<std::string> lines = Lines(RunReport(c.testNo, record));
  const std::vector<int> counted = CountedLines(lines);
  std::size_t last = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == number) last = i;
  ASSERT_LT(last, lines.size());
  ASSERT_EQ(counted[last] % 45, 36) << "the fixture's summary text ends elsewhere";
  ASSERT_LT(last + 3, lines.size());
  EXPECT_NE(lines[last + 3].find("Teilbereich "), std::string::npos) << lines[last + 3];

  // Each page ends with its rule on counted line 1 (the empty cover page of
  // the fixture), 46, 91, 136, …
  int page = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != std::string(65, '\xC4')) continue;
    ++page;
    EXPECT_EQ(counted[i], 1 + 45 * (page - 1)) << "the rule of page " << page;
    ASSERT_LT(i + 1, lines.size());
    EXPECT_EQ(lines[i + 1].back(), '\f') << "the footer of page " << page;
  }
  EXPECT_GE(page, 4);
}

INSTANTIATE_TEST_SUITE_P(Tests, ReportPages,
                         ::testing::Values(PagesCase{"ExtInt", 1, 990}, PagesCase{"Sex", 2, 2000},
                                           PagesCase{"Politik", 3, 1000}, PagesCase{"Feingef", 4, 1000},
                                           PagesCase{"Ausgegl", 5, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

// The question file must still be there for every section.
TEST(ReportFiles, MissingQuestionFileStopsTheProgram) {
  TempDir dir;
  testrun::MakeKeyStream();
  zor::testing::WriteNumberedReportTexts("FEINGEF");
  platform::headless::HeadlessBackend session;
  const int code = session.Run([&] {
    platform::ResetScreen();
    ui::InitScreen();
    ResetResultCounters();
    CreateResultFile();
    WriteReport(4, Answered(2), true, "Muster Erika");
    return 99;
  });
  EXPECT_EQ(code, 1);
  EXPECT_NE(session.ScreenText().find("Kann Datei FEINGEF.F nicht lesen."), std::string::npos);
}

TEST(ReportFiles, OtherTestNumbersWriteNothing) {
  // The values lie on both sides of the valid numbers 1 to 5.
  for (int testNo : {0, 6, -1}) {
    TempDir dir;
    platform::headless::HeadlessBackend session;
    zor::testing::RunSession(session, [&] {
      ResetResultCounters();
      CreateResultFile();
      // The result file is created and closed around the call as for a real report, so its empty
      // content shows that the call itself wrote no line.
      WriteReport(testNo, Answered(2), true, "x");
      CloseResultFile();
      return 0;
    });
    EXPECT_EQ(TempDir::ReadFile(std::string(kResultFileName)), "") << testNo;
  }
}

}  // namespace
}  // namespace zor::evaluation
