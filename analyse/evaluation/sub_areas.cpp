#include "analyse/evaluation/sub_areas.h"

namespace zor::evaluation {

std::span<const SubArea> SubAreasOf(std::string_view code) {
  if (code == "EXTINT") return kExtintSubAreas;
  if (code == "SEX") return kSexSubAreas;
  if (code == "POLITIK") return kPolitikSubAreas;
  if (code == "FEINGEF") return kFeingefSubAreas;
  if (code == "AUSGEGL") return kAusgeglSubAreas;
  return {};
}

}  // namespace zor::evaluation
