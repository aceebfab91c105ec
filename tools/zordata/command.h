// Sub-commands of zordata. Each module registers its commands from a static
// object at start-up, so main.cpp never needs to know the modules:
//
//   namespace { const bool registered = zor::zordata::RegisterCommand(
//       {"help", "help compile <quelle.yaml> <zielordner> <BASIS>", &RunHelp}); }
//
// run() gets the command's own name as argv[0] and its arguments after it, so
// `zordata help compile a b` calls run(4, {"help", "compile", "a", "b"}).
// It returns the process exit code (0 ok, 1 data error, 2 wrong usage).
#pragma once

#include <string_view>
#include <vector>

namespace zor::zordata {

struct Command {
  std::string_view name;   // first word on the command line, e.g. "help"
  std::string_view usage;  // one or more lines "help compile <…>", without "zordata "
  int (*run)(int argc, char** argv);
};

// Adds a command; false (and nothing added) if the name is taken already.
bool RegisterCommand(const Command& command);

// Every registered command, sorted by name.
std::vector<Command> RegisteredCommands();

// Finds a command by name; nullptr if there is none.
const Command* FindCommand(std::string_view name);

// Runs a whole command line as main() would (argv[0] is the program name).
int RunCommandLine(int argc, char** argv);

}  // namespace zor::zordata
