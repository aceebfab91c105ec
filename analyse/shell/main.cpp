#include "analyse/shell/shell.h"
#include "analyse/shell/usage.h"
#include "platform/terminal/run.h"

int main(int argc, char** argv) {
  // the usage page needs no screen: piped or redirected it is plain text
  if (zor::shell::WriteUsageWithoutTerminal(argc, argv)) return 0;
  return zor::platform::terminal::RunFullScreen([&] { return zor::shell::AnalyseMain(argc, argv); });
}
