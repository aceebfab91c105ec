#include "analyse/shell/shell.h"
#include "platform/terminal/run.h"

int main(int argc, char** argv) {
  return zor::platform::terminal::RunFullScreen([&] { return zor::shell::AnalyseMain(argc, argv); });
}
