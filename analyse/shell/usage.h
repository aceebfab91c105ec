// The usage page that /?, ?, /h, /H and every unknown argument bring up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zor::shell {

// The page (CP437) exactly as it is written, line ends included.
std::string UsageText();

// Writes the page on a cleared white-on-black screen and ends the program
// with exit code 0, leaving the page readable on the terminal.
[[noreturn]] void ShowUsage();

// "analyse 1.01" and a line end: what --version prints.
std::string VersionLine();

// Answers the command lines that need no screen and returns true: --version
// prints the version line to standard output, on a terminal or not; where
// standard input or output is no terminal (analyse /? | less) and the command
// line asks for the usage page, the page goes to standard output as UTF-8
// text, line ends as they are. On a terminal the page needs no screen either
// (it is text in the terminal's scrolling output, nothing is set up or
// asked): with terminalText given, the page is written as that makes it of
// the CP437 text. Otherwise false, and nothing is written.
bool WriteWithoutScreen(int argc, char** argv, std::string (*terminalText)(std::string_view cp437) = nullptr);

// The arguments after the program name (a missing one counts as empty).
std::vector<std::string_view> ProgramArguments(int argc, char** argv);

}  // namespace zor::shell
