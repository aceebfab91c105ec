/*
 * Runs the catalog viewer inside RunFullScreen, whose result becomes the exit code.
 */
#include "katalog/katalog.h"
#include "platform/terminal/run.h"

int main(int argc, char** argv) {
  return zor::platform::terminal::RunFullScreen([&] { return zor::katalog::KatalogMain(argc, argv); });
}
