// Runs a helper program to its end with a time limit: its standard input fed
// from a buffer, its standard output either collected or written straight
// into a file the caller opened, its standard error collected. The helper
// never sees the terminal. Used for the print helper zordruck.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zor::platform {

struct ChildResult {
  bool started = false;   // false: the program could not be started (startError)
  int startError = 0;
  bool timedOut = false;  // killed at the time limit
  int exitCode = -1;      // the exit status; -1 when it ended by a signal
  std::string out;        // standard output, when collected
  std::string err;        // standard error
};

// program is a path (or a name looked up in PATH); args[0] is its name for
// itself. outputFd >= 0: the child's standard output is that descriptor;
// otherwise it is collected. The child is killed after timeoutMs.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& args, std::string_view input,
                     int outputFd, int timeoutMs);

}  // namespace zor::platform
