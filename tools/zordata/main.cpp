// zordata: turns the YAML sources in data/ into the binary data files of the
// programs, and any such file back into YAML.
#include <exception>
#include <iostream>

#include "tools/zordata/command.h"

int main(int argc, char** argv) {
  try {
    return zor::zordata::RunCommandLine(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "zordata: " << e.what() << '\n';
    return 1;
  }
}
