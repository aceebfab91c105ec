/*
 * Builds the usage page once as CP437 text and offers two ways to put it out: ShowUsage on the
 * program's screen, WriteUsageWithoutTerminal as UTF-8 on standard output when a stream is
 * redirected.
 */
#include "analyse/shell/usage.h"

#include <unistd.h>

#include <cstdio>

#include "analyse/shell/command_line.h"
#include "analyse/shell/rom_check.h"

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "ui/screen.h"

namespace zor::shell {

using namespace zor::literals;

std::string UsageText() {
  std::string text;
  text += "*** ZOR - Persönlichkeitsanalyse Version 1.01 ***"_cp;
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

bool WriteUsageWithoutTerminal(int argc, char** argv) {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return false;
  // Uses RomChecksum directly, so a source set with SetRomChecksumSource has no effect here.
  if (!ReadCommandLine(ProgramArguments(argc, argv), &RomChecksum, SuperuserChecksum()).showUsage) return false;
  const std::string text = platform::Cp437ToUtf8(UsageText(), true);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  return true;
}

}  // namespace zor::shell
