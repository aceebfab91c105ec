#include "analyse/common/fatal.h"

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/screen.h"

namespace zor::common {

using namespace zor::literals;

std::string FatalFileErrorText(std::string_view message) {
  std::string text;
  text += "\r\n";
  text += "Ein Dateifehler ist aufgetreten:"_cp;
  text += "\n\r\n";
  text += message;
  text += "\r\n";
  text += "\n";
  text += "Programm muß angehalten werden. Bitte setzen Sie sich mit dem Programmierer"_cp;
  text += "\r\n";
  text += "in Verbindung.\r\n";
  return text;
}

void FatalFileError(std::string_view message) {
  const std::string text = FatalFileErrorText(message);
  // White on black over the whole screen, from the top-left corner, whatever
  // window or dialogue was open.
  platform::ResetTextWindow();
  platform::SetTextAttr(0x0F);
  platform::ClearScreen();
  platform::WriteText(text);
  platform::ExitProgram(1, text);
}

}  // namespace zor::common
