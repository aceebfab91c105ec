#include "analyse/shell/about.h"

#include <string>

#include "platform/cp437.h"
#include "platform/memory.h"
#include "platform/version.h"
#include "ui/frames.h"
#include "ui/message.h"
#include "ui/screen.h"

namespace zor::shell {

using namespace zor::literals;

void ShowAbout() {
  ui::Colors().ShadowNext = true;
  ui::OpenWindow(1, 5, 4, 75, 22, ui::kFrameDouble);
  ui::SetWindowColors();
  // taken when the box opens, so it can differ between start and end: all
  // the memory the process can still get (not the largest single block)
  ui::WriteAt(7, 4, "(" + std::to_string(platform::TotalFreeMemory()) + " Bytes frei)");
  ui::WriteCentered(6, std::string("PERSÖNLICHKEITSANALYSE   V"_cp) + std::string(platform::ProductVersion()));
  ui::WriteAt(10, 19, "Drücken Sie die <Eingabetaste> oder <O>     "_cp);
  ui::WriteAt(10, 20, "oder klicken Sie <OKAY> mit der Maus an.");
  ui::WaitOkay(60, 18);
  ui::CloseWindow(1);
  ui::Colors().ShadowNext = false;
}

}  // namespace zor::shell
