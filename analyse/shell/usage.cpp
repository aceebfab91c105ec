#include "analyse/shell/usage.h"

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

}  // namespace zor::shell
