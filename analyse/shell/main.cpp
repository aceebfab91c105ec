#include "analyse/shell/shell.h"
#include "analyse/shell/usage.h"
#include "platform/terminal/run.h"

int main(int argc, char** argv) {
  // --version needs no screen, nor does the usage page piped or redirected
  if (zor::shell::WriteWithoutScreen(argc, argv)) return 0;
  return zor::platform::terminal::RunFullScreen([&] { return zor::shell::AnalyseMain(argc, argv); });
}
