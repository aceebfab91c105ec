#include "tools/zordata/command.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "platform/version.h"

namespace zor::zordata {
namespace {

// Function-local so that registrars in other translation units may run first.
std::vector<Command>& Registry() {
  static std::vector<Command> commands;
  return commands;
}

void PrintUsage(std::ostream& out) {
  out << "Aufruf:\n";
  for (const Command& c : RegisteredCommands()) {
    std::string_view usage = c.usage;
    while (!usage.empty()) {
      const auto end = usage.find('\n');
      out << "  zordata " << usage.substr(0, end) << '\n';
      if (end == std::string_view::npos) break;
      usage.remove_prefix(end + 1);
    }
  }
  out << "  zordata --help | --version\n";
}

}  // namespace

bool RegisterCommand(const Command& command) {
  if (FindCommand(command.name) != nullptr) return false;
  Registry().push_back(command);
  return true;
}

std::vector<Command> RegisteredCommands() {
  std::vector<Command> sorted = Registry();
  std::sort(sorted.begin(), sorted.end(),
            [](const Command& a, const Command& b) { return a.name < b.name; });
  return sorted;
}

// The pointer refers to an element of the registry vector, so a later RegisterCommand may
// invalidate it.
const Command* FindCommand(std::string_view name) {
  for (const Command& c : Registry()) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

int RunCommandLine(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(std::cerr);
    return 2;
  }
  const std::string_view name = argv[1];
  if (name == "--help" || name == "-h" || name == "hilfe") {
    PrintUsage(std::cout);
    return 0;
  }
  if (name == "--version") {
    std::cout << "zordata " << platform::ProductVersion() << '\n';
    return 0;
  }
  const Command* command = FindCommand(name);
  if (command == nullptr) {
    std::cerr << "zordata: unbekannter Befehl \"" << name << "\"\n";
    PrintUsage(std::cerr);
    return 2;
  }
  return command->run(argc - 1, argv + 1);
}

}  // namespace zor::zordata
