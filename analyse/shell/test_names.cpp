#include "analyse/shell/test_names.h"

#include <array>

#include "platform/cp437.h"

namespace zor::shell {

using namespace zor::literals;

std::string_view TestDisplayName(int testNo) {
  static constexpr std::array<std::string_view, 5> kNames = {
      " Extraversion/Introversion ", " Sexualität "_cp, " Politik und Gesellschaft ", " Feingefühl "_cp,
      " Ausgeglichenheit ",
  };
  if (testNo < 1 || testNo > 5) return {};
  return kNames[static_cast<std::size_t>(testNo - 1)];
}

}  // namespace zor::shell
