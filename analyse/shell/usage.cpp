#include "analyse/shell/usage.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "analyse/shell/command_line.h"
#include "analyse/shell/rom_check.h"

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/version.h"
#include "ui/screen.h"

namespace zor::shell {

using namespace zor::literals;

std::string UsageText() {
  std::string text;
  text += "*** ZOR - Persönlichkeitsanalyse Version "_cp;
  text += platform::ProductVersion();
  text += " ***";
  text += "\n\n\r\n";
  text += "Mögliche Kommandozeilenparameter sind:"_cp;
  text += "\n\r\n";
  text += "/? oder /H   zeigt diese Seite\r\n";
  text += "/T           schaltet den Ton bei Testdurchführung aus"_cp;
  text += "\r\n";
  return text;
}

void ShowUsage() {
  ui::ShowCursor();
  platform::ResetTextWindow();
  ui::SetTextColors(15, 0);
  platform::SetTextAttr(0x0F);
  platform::ClearScreen();
  const std::string text = UsageText();
  platform::WriteText(text);
  platform::ExitProgram(0, text);
}

std::vector<std::string_view> ProgramArguments(int argc, char** argv) {
  std::vector<std::string_view> args;
  // Starts at 1 to skip the program name. The views point into argv without copying, so argv has
  // to outlive them.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] != nullptr ? argv[i] : "");
  return args;
}

std::string VersionLine() { return "analyse " + std::string(platform::ProductVersion()) + "\n"; }

namespace {

void WriteToStandardOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

bool WriteWithoutScreen(int argc, char** argv, std::string (*terminalText)(std::string_view cp437)) {
  const bool onTerminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  const CommandLine commandLine = ReadCommandLine(ProgramArguments(argc, argv), &RomChecksum, SuperuserChecksum());
  if (commandLine.showVersion) {
    WriteToStandardOutput(VersionLine());
    return true;
  }
  if (!commandLine.showUsage) return false;
  if (onTerminal) {
    if (terminalText == nullptr) return false;
    WriteToStandardOutput(terminalText(UsageText()));
    return true;
  }
  // a pipe or a file gets the page as Linux text: LF line ends, no CR
  std::string page = platform::Cp437ToUtf8(UsageText(), true);
  std::erase(page, '\r');
  WriteToStandardOutput(page);
  return true;
}

}  // namespace zor::shell
