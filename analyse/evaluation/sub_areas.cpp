#include "analyse/evaluation/sub_areas.h"

#include <cmath>

namespace zor::evaluation {

std::span<const SubArea> SubAreasOf(std::string_view code) {
  if (code == "EXTINT") return kExtintSubAreas;
  if (code == "SEX") return kSexSubAreas;
  if (code == "POLITIK") return kPolitikSubAreas;
  if (code == "FEINGEF") return kFeingefSubAreas;
  if (code == "AUSGEGL") return kAusgeglSubAreas;
  return {};
}

long double PointsOf100(long double score, long double maxScore) {
  return maxScore > 0.0L ? 100.0L * score / maxScore : 50.0L;
}

long long WholePointsOf100(long double score, long double maxScore) {
  return std::llround(PointsOf100(score, maxScore));
}

}  // namespace zor::evaluation
