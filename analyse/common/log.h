// The activity log. The program reports what happens through LogEvent; the
// sink keeps nothing, so no event (and never a password) reaches a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zor::common {

// Takes a copy of the text (CP437, at most 255 characters count) and returns
// at once. flag is 0 for detail lines, 1 for the main events.
void LogEvent(std::string_view text, int flag);

// Closes the log handle. It was never opened; the error of the close is read
// and dropped, as every final close of the program does.
void CloseLog();

// Gives "ZOR.LOG" in the current directory the hidden attribute only; any
// error (no such file, a file system without attributes) is ignored.
void HideLogFile();

// For tests only: while set, every event is also appended here, so a test can
// check which events a dialogue raises (and that no password is among them).
// nullptr stops it. The program itself never sets it.
struct LoggedEvent {
  std::string text;
  int flag = 0;
  friend bool operator==(const LoggedEvent&, const LoggedEvent&) = default;
};
void SetLogEventRecorder(std::vector<LoggedEvent>* recorder);

// The name of the log file.
inline constexpr std::string_view kLogFileName = "ZOR.LOG";

}  // namespace zor::common
