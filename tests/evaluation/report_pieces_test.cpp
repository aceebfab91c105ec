#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analyse/evaluation/report_pieces.h"
#include "analyse/evaluation/report_texts.h"
#include "analyse/evaluation/result_file.h"
#include "analyse/printer/printer.h"
#include "platform/cp437.h"
#include "tests/evaluation/fixtures.h"

namespace zor::evaluation {
namespace {

using testing::CrLfLines;
using testing::WriteNumberTexts;
using zor::testing::TempDir;

// The counters are reset so that each call starts on the first line of a page, whatever ran
// before. The file is closed before it is read, so that all output has reached it. EXPECT is used
// because ASSERT cannot stand in a function that returns a value.
std::vector<std::string> Written(const std::function<void()>& body) {
  ResetResultCounters();
  EXPECT_TRUE(CreateResultFile());
  body();
  EXPECT_TRUE(CloseResultFile());
  return CrLfLines(TempDir::ReadFile("ERGEBNIS.TXT"));
}

// In CP437 an umlaut is one byte, so the widths and columns expected below can be counted in
// characters.
std::string Cp(const char* utf8) { return platform::Utf8ToCp437(utf8); }

// Only the given letter gets values; the others stay as FreshResult leaves them.
persons::ResultRecord WithScore(char letter, int score, int maximum) {
  persons::ResultRecord r = persons::FreshResult();
  r.Score[persons::ScaleIndex(letter)] = static_cast<std::int16_t>(score);
  r.MaxScore[persons::ScaleIndex(letter)] = static_cast<std::int16_t>(maximum);
  return r;
}

TEST(Score40, RoundsHalvesToEvenWithoutWrapping) {
  struct Case {
    int score, maximum, expected;
  };
  // The result is 40 · score / maximum: 3 of 8 gives 15. A maximum of zero or less gives the
  // middle, 20. The step from 819 to 820 matters because 40 · 819 = 32760 still fits 16 signed
  // bits and 40 · 820 = 32800 does not.
  const std::vector<Case> cases = {
      {3, 8, 15},   {5, 16, 12},  // 12.5 → 12
      {7, 16, 18},                // 17.5 → 18
      {9, 16, 22},                // 22.5 → 22
      {1, 8, 5},    {0, 0, 20},   {7, -3, 20}, {0, 9, 0},  {9, 9, 40},
      {819, 819, 40}, {1000, 1000, 40}, {820, 1000, 33},  // 40 · 1000 needs more than 16 bits
      {-5, 16, -12},  // −12.5 → −12
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Score40(WithScore('K', c.score, c.maximum), 'K'), c.expected) << c.score << "/" << c.maximum;
  }
}

TEST(FormatWhole, RoundsHalvesAwayFromZero) {
  // Unlike Score40, halves do not go to the even neighbour: 2.5 becomes 3, not 2.
  const std::vector<std::pair<long double, std::string>> cases = {
      {12.5L, "13"}, {2.5L, "3"}, {-12.5L, "-13"}, {0.49L, "0"}, {55.0L, "55"}, {58.25L, "58"}, {99.5L, "100"}};
  for (const auto& [v, s] : cases) EXPECT_EQ(FormatWhole(v), s) << static_cast<double>(v);
}

TEST(AnswerMean, MeanAndSpreadCheck) {
  // Answers: question i holds 202 + value; 'X' not answered, '-' not asked.
  std::string answers(255, 'X');
  // Question numbers start at 1 and string positions at 0. 202 + value exceeds 127, so the byte
  // may be negative as a char and has to be read back as unsigned.
  auto set = [&](int q, int value) { answers[static_cast<std::size_t>(q - 1)] = static_cast<char>(202 + value); };
  set(1, 4), set(2, 1), set(3, 0), set(4, 3), set(5, 3), set(6, 2), set(7, 4), set(8, 4);
  answers[9] = '-';
  struct Case {
    std::array<int, 6> q;
    bool check;
    long double expected;
  };
  // A slot of -1 is empty and does not count in the mean. With the check on, a group that spreads
  // too far or holds a byte that is no answer gives -1. With it off, such bytes are averaged like
  // values: 'X' is 88 and counts as 88 − 202 = −114.
  const std::vector<Case> cases = {
      {{1, -1, -1, -1, -1, -1}, true, 4.0L},
      {{1, 2, -1, -1, -1, -1}, true, 2.5L},    // each 1.5 from the mean: not more than allowed
      {{1, 3, -1, -1, -1, -1}, true, -1.0L},   // 2.0 from the mean
      {{1, 3, -1, -1, -1, -1}, false, 2.0L},
      {{4, 5, 6, -1, -1, -1}, true, 8.0L / 3},
      {{1, 2, 3, 4, 5, 6}, true, 13.0L / 6},   // 6 questions: 3.5 allowed
      {{1, -1, 4, -1, 5, -1}, true, 10.0L / 3},  // empty slots anywhere
      {{7, 8, 11, -1, -1, -1}, true, -1.0L},   // 'X' inside a group
      {{7, 8, 11, -1, -1, -1}, false, (8.0L + 'X' - 202) / 3},
      {{7, 10, -1, -1, -1, -1}, false, (4.0L + '-' - 202) / 2},
  };
  for (const Case& c : cases) {
    const long double m = AnswerMean(c.q[0], c.q[1], c.q[2], c.q[3], c.q[4], c.q[5], answers, c.check);
    // The comparison is exact, so a mean such as 8.0L / 3 has to agree to the last bit.
    EXPECT_EQ(m, c.expected) << c.q[0] << "," << c.q[1] << "," << c.q[2];
  }
}

// The spread allowed grows by a half with each question of a group: each
// group size with answers just at its limit and just past it.
TEST(AnswerMean, SpreadLimitOfEachGroupSize) {
  struct Case {
    std::vector<int> values;
    long double expected;
  };
  // The limit applies to the distance from the mean: 0, 3, 3 has mean 2 and distance 2, just
  // allowed, while 0, 3, 4 has mean 2.33 and fails. The 6s are needed for groups of six, since
  // with answers from 0 to 4 the furthest possible is 4 against five 0s, 3.33 from the mean and
  // within 3.5.
  const std::vector<Case> cases = {
      {{0, 3}, 1.5L},             {{0, 4}, -1.0L},                // 1.5
      {{0, 3, 3}, 2.0L},          {{0, 3, 4}, -1.0L},             // 2.0
      {{0, 0, 5, 5}, 2.5L},       {{0, 1, 5, 5}, -1.0L},          // 2.5
      {{0, 3, 3, 3, 6}, 3.0L},    {{0, 3, 3, 4, 6}, -1.0L},       // 3.0
      {{6, 0, 0, 3, 3, 3}, 2.5L}, {{6, 0, 0, 2, 3, 3}, -1.0L},    // 3.5
  };
  for (const Case& c : cases) {
    std::string answers(255, 'X');
    std::array<std::int16_t, 6> q{-1, -1, -1, -1, -1, -1};
    for (std::size_t k = 0; k < c.values.size(); ++k) {
      answers[k] = static_cast<char>(202 + c.values[k]);
      q[k] = static_cast<std::int16_t>(k + 1);
    }
    EXPECT_EQ(AnswerMean(q[0], q[1], q[2], q[3], q[4], q[5], answers, true), c.expected)
        << ::testing::PrintToString(c.values);
  }
}

TEST(WriteBandText, BandsAtTheExtendedThresholds) {
  TempDir dir;
  WriteNumberTexts("T", {1, 2, 3, 4, 5});
  struct Case {
    long double value;
    std::string block;
  };
  // A value must lie above a threshold to reach the higher band, so 3.2 itself still gets block 2.
  // The thresholds have to be long double: 2.4 as a double is slightly smaller, and where long
  // double is wider 2.4L would count as above it. Negative values, such as the -1 of AnswerMean,
  // write no text.
  const std::vector<Case> cases = {
      {4.0L, "1"},  {3.2L, "2"},       {3.2000001L, "1"}, {2.4L, "3"},  {12.0L / 5, "3"},  // not above 2.4L
      {2.41L, "2"}, {1.6L, "4"},       {1.61L, "3"},      {0.8L, "5"},  {0.81L, "4"},   {0.0L, "5"},
      {-0.001L, ""}, {-1.0L, ""},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Written([&] {
      OpenReportTexts("T");
      WriteBandText(c.value, 1, 2, 3, 4, 5);
      // The texts run on, so the line is only written here. When no block was chosen this still
      // writes one empty line, which is the "" expected above.
      EndParagraph();
      CloseReportTexts();
    });
    EXPECT_EQ(lines, std::vector<std::string>{c.block}) << static_cast<double>(c.value);
  }
}

TEST(WriteRelativeText, PlacesTheResultAgainstTheAverage) {
  TempDir dir;
  WriteNumberTexts("T", {10, 11, 12, 13, 14, 500, 501, 502, 503, 504});
  struct Case {
    long double fraction, average;
    int base;
    std::string block;
  };
  // The base is the block of the highest band and base + 4 that of the lowest; a result equal to
  // the average gets the middle one, base + 2.
  const std::vector<Case> cases = {
      {0.55L, 0.55L, 10, "12"},   // equal to the average
      {1.0L, 0.55L, 10, "10"},    // full score
      {0.009L, 0.55L, 10, "14"},  // below 0.01
      {0.3L, 0.005L, 10, "12"},   // average below 0.01
      {0.5L, 22.0L / 40, 10, "12"},   // MaxScore 0 in Aktivität: e ≈ 1.79
      {0.5L, 30.0L / 40, 500, "504"},  // and in Glück: e ≈ 0.75
      {1.0L, 1.0L, 10, "12"},     // an average of 40: a full score is on it
      {0.9L, 1.0L, 10, "14"},     // and anything less below it
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Written([&] {
      OpenReportTexts("T");
      // No EndParagraph follows, so the call itself has to finish the paragraph for its line to
      // appear.
      WriteRelativeText(c.fraction, c.average, static_cast<std::int16_t>(c.base));
      CloseReportTexts();
    });
    EXPECT_EQ(lines, std::vector<std::string>{c.block}) << static_cast<double>(c.fraction);
  }
}

// With an average of one half the formula is four times the fraction, so
// each band edge of 0.8, 1.6, 2.4 and 3.2 lies at a fraction of 0.2 … 0.8.
TEST(WriteRelativeText, EachBandEdgeAndTheSmallValues) {
  TempDir dir;
  WriteNumberTexts("T", {10, 11, 12, 13, 14});
  struct Case {
    long double fraction, average;
    std::string block;
  };
  // The fractions stay 0.001 off each edge, so rounding in the formula cannot decide the band. The
  // last two rows show that a small fraction takes precedence over a small average: 0.0099 gives
  // the lowest block although the average is below 0.01 as well.
  const std::vector<Case> cases = {
      {0.801L, 0.5L, "10"}, {0.799L, 0.5L, "11"},  // 3.2
      {0.601L, 0.5L, "11"}, {0.599L, 0.5L, "12"},  // 2.4
      {0.401L, 0.5L, "12"}, {0.399L, 0.5L, "13"},  // 1.6
      {0.201L, 0.5L, "13"}, {0.199L, 0.5L, "14"},  // 0.8
      {0.3L, 0.01L, "10"},  {0.3L, 0.0099L, "12"},   // an average from 0.01 on is compared
      {0.01L, 0.005L, "12"}, {0.0099L, 0.005L, "14"},  // a fraction below 0.01 is the lowest
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Written([&] {
      OpenReportTexts("T");
      WriteRelativeText(c.fraction, c.average, 10);
      CloseReportTexts();
    });
    EXPECT_EQ(lines, std::vector<std::string>{c.block})
        << static_cast<double>(c.fraction) << " against " << static_cast<double>(c.average);
  }
}

TEST(WriteScaleHeader, SixLinesAndSevenWithBothAverages) {
  TempDir dir;
  const std::vector<std::string> lines = Written([] {
    // The name comes padded to 30 characters; the heading drops the padding, and the rule below it
    // is as long as the heading. Averages are on the scale of 40, so 22 prints as 55, and 1 of 8
    // is 12.5 and prints as 13.
    WriteScaleHeader(Cp("Aktivität") + std::string(21, ' '), 1, 8, 22.0L);
    WriteScaleHeaderMF("Romantik", 0, 0, 15.0L, 29.0L);
  });
  const std::vector<std::string> expected = {
      Cp("Ergebnis im Teilbereich \"Aktivität\":"),
      std::string(36, '\xC4'),
      "",
      "                   Von Ihnen erreichte Punkte:  13 von 100",
      Cp("Vom Bevölkerungsdurchschnitt erreichte Punkte:  55 von 100"),
      "",
      "Ergebnis im Teilbereich \"Romantik\":",
      std::string(35, '\xC4'),
      "",
      "                   Von Ihnen erreichte Punkte:  50 von 100",  // MaxScore 0 counts as half
      Cp(" Vom männlichen Durchschnitt erreichte Punkte:  38 von 100"),
      " Vom weiblichen Durchschnitt erreichte Punkte:  73 von 100",
      "",
  };
  EXPECT_EQ(lines, expected);
}

// The points are 100 · points / maximum, the product first: a quotient
// formed first would fall short of an exact half.
TEST(WriteScaleHeader, PointsOfAnExactHalfRoundUp) {
  TempDir dir;
  struct Case {
    long double points, maximum, average;
    std::string own, population;
  };
  const std::vector<Case> cases = {
      {21, 40, 20.0L, " 53", " 50"},
      {20, 40, 21.0L, " 50", " 53"},
      {1, 8, 22.0L, " 13", " 55"},
      {3, 5, 23.3L, " 60", " 58"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Written([&] { WriteScaleHeader("A", c.points, c.maximum, c.average); });
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3], "                   Von Ihnen erreichte Punkte: " + c.own + " von 100")
        << static_cast<double>(c.points) << "/" << static_cast<double>(c.maximum);
    EXPECT_EQ(lines[4], Cp("Vom Bevölkerungsdurchschnitt erreichte Punkte: ") + c.population + " von 100")
        << static_cast<double>(c.average);
  }
}

TEST(MakeBar, StrictCellsAndRoundedPercent) {
  const std::string full(1, '\xDB');
  const std::string empty(1, '\xB0');
  auto cells = [&](int n) {
    std::string s;
    for (int i = 1; i <= 30; ++i) s += i <= n ? full : empty;
    return s;
  };
  struct Case {
    long double value, maximum;
    std::string bar;
  };
  const std::vector<Case> cases = {
      {22.0L, 40, "x: " + cells(16) + " (55%)"},  // v = 16.5
      {8, 8, "x: " + cells(29) + " (100%)"},      // v = 30: 29 full cells
      {4, 8, "x: " + cells(14) + " (50%)"},       // v = 15: 14
      {0, 8, "x: " + cells(0) + " (0%)"},
      {1, 8, "x: " + cells(3) + " (13%)"},        // v = 3.75
      {5, 0, "x: " + cells(14) + " (50%)"},       // no maximum: half
      {21, 40, "x: " + cells(15) + " (53%)"},     // 100 · 21 / 40 is exactly 52.5
      {21.0L, 40, "x: " + cells(15) + " (53%)"},  // an average of 21.0, as the header shows it
      {3, 5, "x: " + cells(17) + " (60%)"},       // v = 18
  };
  for (const Case& c : cases) EXPECT_EQ(MakeBar("x", c.value, c.maximum), c.bar) << static_cast<double>(c.value);
}

TEST(WriteSummaryBlock, HeadingBarsScaleAndPoles) {
  TempDir dir;
  printer::ResetPrinterSettings();
  printer::PrinterType.BoldOn.Set("\x1b" "E");
  printer::PrinterType.BoldOff.Set("\x1b" "F");
  std::vector<std::string> lines = Written([] {
    WriteSummaryBlock(Cp("Aktivität"), std::string(22, ' ') + "Max", 4, 8, 22.0L, 40, "inaktiv", "aktiv");
  });
  printer::ResetPrinterSettings();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], Cp("\x1b" "ETeilbereich Aktivität:\x1b" "F"));
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], MakeBar(std::string(22, ' ') + "Max", 4, 8));
  EXPECT_EQ(lines[3], MakeBar(Cp(" Bevölkerungsdurchschnitt"), 22.0L, 40));
  EXPECT_EQ(lines[4], std::string(27, ' ') + "\xB3" + std::string(28, ' ') + "\xB3");
  // "inaktiv" centred under column 28, "aktiv" under column 57.
  EXPECT_EQ(lines[5], std::string(24, ' ') + "inaktiv" + std::string(55 - 31, ' ') + "aktiv");
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7], "");

  // A high pole word too long to centre under column 57 ends in column 65;
  // one that fits there stays centred.
  const struct {
    const char* low;
    const char* high;
    std::string line;
  } poles[] = {
      {"ehrgeizlos", "leistungsorientiert", std::string(23, ' ') + "ehrgeizlos" + std::string(13, ' ') + "leistungsorientiert"},
      {"beherrscht", "sensationslustig", std::string(23, ' ') + "beherrscht" + std::string(16, ' ') + "sensationslustig"},
      {"tief", "hoch", std::string(26, ' ') + "tief" + std::string(25, ' ') + "hoch"},
  };
  for (const auto& p : poles) {
    lines = Written([&] { WriteSummaryBlock("A", "x", 1, 2, 20, 40, p.low, p.high); });
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[5], p.line) << p.high;
    EXPECT_LE(lines[5].size(), 65u) << p.high;
  }

  // Past line 36 of a page the block ends the page instead; ending on line
  // 36 it is followed by its two blank lines.
  lines = Written([] {
    for (int i = 0; i < 31; ++i) WriteResultLine("");
    WriteSummaryBlock("A", std::string(25, 'n'), 1, 2, 20, 40, "tief", "hoch");
  });
  EXPECT_EQ(ResultLineCount(), 0);
  ASSERT_EQ(lines.size(), 31u + 6 + 8 + 3 + 1);  // to line 45, then the rule (3 lines) and the footer
  EXPECT_EQ(lines[45 + 2], std::string(65, '\xC4'));
  lines = Written([] {
    for (int i = 0; i < 30; ++i) WriteResultLine("");
    WriteSummaryBlock("A", std::string(25, 'n'), 1, 2, 20, 40, "tief", "hoch");
    EXPECT_EQ(ResultLineCount(), 38);
  });
}

}  // namespace
}  // namespace zor::evaluation
