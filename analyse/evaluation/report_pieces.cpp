#include "analyse/evaluation/report_pieces.h"

#include "analyse/evaluation/sub_areas.h"

#include <cmath>

#include "analyse/evaluation/report_texts.h"
#include "analyse/evaluation/result_file.h"
#include "analyse/printer/printer.h"
#include "platform/cp437.h"
#include "ui/frames.h"

namespace zor::evaluation {

using namespace zor::literals;

namespace {

constexpr int kBarCells = 30;
constexpr char kFullCell = static_cast<char>(219);   // █
constexpr char kEmptyCell = static_cast<char>(176);  // ░
constexpr char kScaleMark = static_cast<char>(ui::glyphs::kLightVertical);
constexpr char kRuleGlyph = static_cast<char>(ui::glyphs::kLightHorizontal);

// scale · value / maximum, the product formed first: 100 · 21 / 40 is exactly
// 52.5, where 100 · (21 / 40) falls just short of it. A maximum of 0 or less
// counts as half, as Score40 does, where the division would have no result.
long double Scaled(long double scale, long double value, long double maximum) {
  return maximum > 0.0L ? scale * value / maximum : scale / 2.0L;
}

std::string PadLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string TrimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

// The value of the answer to question q (from 1): its byte minus 202. A
// number outside the answer string reads as not answered.
long double AnswerValueOf(std::int16_t q, const std::string& answers) {
  // q is tested against 1 before the cast, since a negative number would turn into a huge unsigned
  // one. With a base of 202, 'X' (88) gives -114. One such value pulls a mean of up to six answers
  // from 0 to 4 below zero: five 4s and one -114 give about -15.7.
  const int code = q >= 1 && static_cast<std::size_t>(q) <= answers.size()
                       ? static_cast<unsigned char>(answers[static_cast<std::size_t>(q) - 1])
                       : 'X';
  return static_cast<long double>(code - persons::kAnswerBase);
}

}  // namespace

std::int16_t Score40(const persons::ResultRecord& result, char letter) {
  // 20 is the middle of the 0 to 40 scale; the test also keeps ScaleIndex to the letters A to Z.
  if (letter < 'A' || letter > 'Z') return 20;
  const std::size_t i = persons::ScaleIndex(letter);
  const std::int16_t score = result.Score[i];
  const std::int16_t maximum = result.MaxScore[i];
  if (maximum <= 0) return 20;
  // 40 · Score in extended precision, not in 16 bits: the same for every
  // score up to ±819, and no wrap-around beyond.
  const long double x = 40.0L * score / maximum;
  long double r = std::floor(x);
  const long double rest = x - r;
  // A half goes to the even neighbour: 1 of 16 gives 2.5 and stays 2, while 3 of 16 gives 7.5 and
  // becomes 8. The comparison with != 0 also works for negative odd numbers, where fmod returns
  // -1.
  if (rest > 0.5L || (rest == 0.5L && std::fmod(r, 2.0L) != 0.0L)) r += 1.0L;
  // The limits must come before the cast, because converting a value outside the 16-bit range is
  // undefined.
  if (r > 32767.0L) return 32767;
  if (r < -32768.0L) return -32768;
  return static_cast<std::int16_t>(r);
}

std::string FormatWhole(long double value) {
  // Halves away from zero; figures beyond any report are cut to the range.
  long double r = std::round(value);
  // Written as a negation so that a NaN, which fails both comparisons, is replaced too; the cast
  // below needs a value that long long can hold.
  if (!(r < 1e18L)) r = 1e18L;
  if (!(r > -1e18L)) r = -1e18L;
  return std::to_string(static_cast<long long>(r));
}

long double AnswerMean(std::int16_t q1, std::int16_t q2, std::int16_t q3, std::int16_t q4,
                       std::int16_t q5, std::int16_t q6, const std::string& answers,
                       bool checkSpread) {
  const std::int16_t slots[] = {q1, q2, q3, q4, q5, q6};
  long double values[6];
  int n = 0;
  for (int k = 0; k < 6; ++k) {
    // The first slot counts even when it holds -1, so n is at least 1 and the division below has a
    // divisor.
    if (k == 0 || slots[k] != -1) values[n++] = AnswerValueOf(slots[k], answers);
  }
  if (n == 1) return values[0];
  long double sum = 0.0L;
  for (int k = 0; k < n; ++k) sum += values[k];
  const long double mean = sum / n;
  if (checkSpread) {
    // 1.5 for two questions … 3.5 for six.
    static constexpr long double kTolerance[7] = {0.0L, 0.0L, 1.5L, 2.0L, 2.5L, 3.0L, 3.5L};
    for (int k = 0; k < n; ++k) {
      // Answers 4 and 0 have the mean 2 and deviate by 2, above 1.5, so they contradict each
      // other. Answers 4 and 1 deviate by exactly 1.5 and pass with 2.5. The result -1.0 gets no
      // text from WriteBandText.
      if (std::fabs(values[k] - mean) > kTolerance[n]) return -1.0L;
    }
  }
  return mean;
}

// The five bands are 0.8 wide over 0 to 4, and a value on a limit falls into the lower one. Unlike
// WriteRelativeText, this leaves the paragraph open.
void WriteBandText(long double value, std::int16_t b1, std::int16_t b2, std::int16_t b3,
                   std::int16_t b4, std::int16_t b5) {
  // Long double literals: 12.0L / 5 is not above 2.4L, though it is above 2.4.
  if (value > 3.2L) {
    WriteTextBlock(b1);
  } else if (value > 2.4L) {
    WriteTextBlock(b2);
  } else if (value > 1.6L) {
    WriteTextBlock(b3);
  } else if (value > 0.8L) {
    WriteTextBlock(b4);
  } else if (value >= 0.0L) {
    WriteTextBlock(b5);
  }
}

void WriteRelativeText(long double fraction, long double averageFraction, std::int16_t baseBlock) {
  long double e;
  if (fraction < 0.01L) {
    e = 0.0L;
  } else if (averageFraction < 0.01L) {
    e = 2.0L;
  } else if (averageFraction >= 1.0L) {
    // An average at the maximum: only a full score reaches it, anything
    // less lies below it (the limit of the formula).
    e = fraction >= 1.0L ? 2.0L : 0.0L;
  } else {
    // A fraction equal to the average gives 2, the middle, and a full score gives 4. With an
    // average of 0.25, a fraction of 0.5 gives about 2.83. The branches above keep log away from 0
    // and the divisor away from log(1) = 0.
    e = 4.0L * std::exp(std::log(0.5L) * std::log(fraction) / std::log(averageFraction));
  }
  // Counts the limits that lie above e: 2.83 is below 3.2 alone, so the block is baseBlock + 1. A
  // value on a limit takes the higher band here.
  const int band = (e < 3.2L) + (e < 2.4L) + (e < 1.6L) + (e < 0.8L);
  WriteTextBlock(static_cast<std::int16_t>(baseBlock + band));
  EndParagraph();
}

namespace {

void WriteHeaderTop(const std::string& name, long double points, long double maxPoints) {
  const std::string title = "Ergebnis im Teilbereich \"" + TrimRight(name) + "\":";
  WriteResultLine(title);
  WriteResultLine(std::string(title.size(), kRuleGlyph));
  WriteResultLine("");
  WriteResultLine("                   Von Ihnen erreichte Punkte: " +
                  PadLeft(FormatWhole(PointsOf100(points, maxPoints)), 3) + " von 100");
}

// Averages are on a scale of 40, so 40 becomes 100 points and 27 becomes 67.5, shown as 68.
std::string AveragePoints(long double average) { return PadLeft(FormatWhole(average / 4.0L * 10.0L), 3); }

}  // namespace

void WriteScaleHeader(const std::string& name, long double points, long double maxPoints,
                      long double average) {
  WriteHeaderTop(name, points, maxPoints);
  WriteResultLine(std::string("Vom Bevölkerungsdurchschnitt erreichte Punkte: "_cp) + AveragePoints(average) + " von 100");
  WriteResultLine("");
}

void WriteScaleHeaderMF(const std::string& name, long double points, long double maxPoints,
                        long double maleAverage, long double femaleAverage) {
  WriteHeaderTop(name, points, maxPoints);
  WriteResultLine(std::string(" Vom männlichen Durchschnitt erreichte Punkte: "_cp) + AveragePoints(maleAverage) + " von 100");
  WriteResultLine(" Vom weiblichen Durchschnitt erreichte Punkte: " + AveragePoints(femaleAverage) + " von 100");
  WriteResultLine("");
}

std::string MakeBar(const std::string& label, long double value, long double maximum) {
  const long double v = Scaled(kBarCells, value, maximum);
  std::string bar = label + ": ";
  // Strictly greater: a full score shows 29 full cells.
  for (int i = 1; i <= kBarCells; ++i) bar += v > i ? kFullCell : kEmptyCell;
  return bar + " (" + FormatWhole(Scaled(100.0L, value, maximum)) + "%)";
}

void WriteSummaryBlock(const std::string& name, const std::string& label, long double points,
                       long double maxPoints, long double average, long double averageMaximum,
                       const std::string& lowPole, const std::string& highPole) {
  const printer::PrinterTypeRecord& type = printer::PrinterType;
  WriteResultLine(std::string(type.BoldOn.Text()) + "Teilbereich " + name + ":" + std::string(type.BoldOff.Text()));
  WriteResultLine("");
  WriteResultLine(MakeBar(label, points, maxPoints));
  WriteResultLine(MakeBar(std::string(" Bevölkerungsdurchschnitt"_cp), average, averageMaximum));
  WriteResultLine(std::string(27, ' ') + kScaleMark + std::string(28, ' ') + kScaleMark);
  std::string poles = PadLeft(lowPole, 28 + lowPole.size() / 2);
  // Centred under column 57, but never past the 65 columns of a report line.
  const std::size_t centred = 57 - std::min<std::size_t>(57, highPole.size() / 2);
  const std::size_t highAt = std::min(centred, 65 - std::min<std::size_t>(65, highPole.size()));
  if (poles.size() < highAt) poles.append(highAt - poles.size(), ' ');
  WriteResultLine(poles + highPole);
  if (PageLimitReached(36)) {
    EndPage();
  } else {
    WriteResultLine("");
    WriteResultLine("");
  }
}

}  // namespace zor::evaluation
