#include "analyse/shell/about.h"

#include <string>

#include "platform/cp437.h"
#include "ui/message.h"
#include "ui/screen.h"

#ifdef ZOR_HAVE_MEMORY
#include "platform/memory.h"
#endif

namespace zor::shell {

using namespace zor::literals;

namespace {

std::size_t FreeHeapBytes() {
#ifdef ZOR_HAVE_MEMORY
  return platform::TotalFreeMemory();
#else
  return 0;
#endif
}

}  // namespace

void ShowAbout() {
  ui::Colors().ShadowNext = true;
  ui::OpenWindow(1, 5, 4, 75, 22, 3);
  ui::SetWindowColors();
  // taken when the box opens, so it can differ between start and end
  ui::WriteAt(7, 4, "(" + std::to_string(FreeHeapBytes()) + " Bytes frei)");
  ui::WriteCentered(6, "PERSÖNLICHKEITSANALYSE   V1.01"_cp);
  ui::WriteAt(10, 19, "Drücken Sie die <Eingabetaste> oder <O>     "_cp);
  ui::WriteAt(10, 20, "oder klicken Sie <OKAY> mit der Maus an.");
  ui::WaitOkay(60, 18);
  ui::CloseWindow(1);
  ui::Colors().ShadowNext = false;
}

}  // namespace zor::shell
