// Reading a test file of the current directory whole (they are a few dozen
// kilobytes). Internal to the test run.
#pragma once

#include <string>
#include <string_view>

namespace zor::testrun {

// False when the file cannot be opened or read.
bool ReadTestFile(std::string_view cp437Name, std::string& bytes);

}  // namespace zor::testrun
