#include <string>
#include <string_view>

#include "analyse/shell/shell.h"
#include "analyse/shell/usage.h"
#include "platform/terminal/charset.h"
#include "platform/terminal/run.h"

namespace {

// The usage page in the character set the terminal speaks (its locale's).
std::string InTerminalCharset(std::string_view cp437) {
  return zor::platform::terminal::TerminalCharset::FromLocale({}).ToTerminal(cp437);
}

}  // namespace

int main(int argc, char** argv) {
  // --version and the usage page need no screen: nothing to set up or ask.
  if (zor::shell::WriteWithoutScreen(argc, argv, &InTerminalCharset)) return 0;
  return zor::platform::terminal::RunFullScreen([&] { return zor::shell::AnalyseMain(argc, argv); });
}
