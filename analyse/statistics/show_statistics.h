// The command Statistik / Anzeigen: the choice of a scale and its comparison chart.
#pragma once

namespace zor::statistics {

void ShowStatistics();

}  // namespace zor::statistics
