// The command Statistik / Anzeigen: the choice of a person, of a test run at
// least twice and of its sub-areas, one comparison chart after the other.
#pragma once

namespace zor::statistics {

void ShowStatistics();

}  // namespace zor::statistics
