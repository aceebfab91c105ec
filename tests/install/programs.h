// The programs the build installs (each with its manual page), as the build
// lists them.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace zor::testing {

inline std::vector<std::string> InstalledPrograms() {
  std::vector<std::string> programs;
  std::istringstream list(ZOR_PROGRAMS);
  for (std::string p; std::getline(list, p, ',');) programs.push_back(p);
  return programs;
}

}  // namespace zor::testing
