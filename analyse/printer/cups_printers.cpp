#include "analyse/printer/cups_printers.h"

#include <string>
#include <vector>

#include "analyse/common/help_contexts.h"
#include "analyse/printer/channel.h"
#include "analyse/printer/notice.h"
#include "analyse/printer/print_helper.h"
#include "platform/cp437.h"
#include "ui/frames.h"
#include "ui/help.h"
#include "ui/list_box.h"
#include "ui/message.h"
#include "ui/screen.h"

namespace zor::printer {

using namespace zor::literals;

void ChooseSystemPrinter() {
  std::vector<std::string> queues;
  std::string reason;
  bool asked;
  {
    Notice notice("Die Drucker des Systems werden abgefragt...");
    asked = ListSystemPrinters(queues, reason);
  }
  if (!asked) {
    ui::MessageOk("Die Drucker des Systems lassen sich nicht abfragen.", "", reason);
    return;
  }
  // A queue whose name does not fit the port's 79 characters cannot be kept.
  std::erase_if(queues, [](const std::string& q) { return kCupsPrefix.size() + q.size() > kPrinterTargetCapacity; });
  if (queues.empty()) {
    ui::MessageOk("Auf diesem Rechner ist kein Drucker eingerichtet.", "",
                  "Druckerport wurde nicht geändert."_cp);
    return;
  }

  constexpr int kWindow = 64020;
  ui::OpenWindow(kWindow, 1, 2, 80, 24, ui::kFrameDouble);
  ui::SetWindowColors();
  ui::WriteAt(3, 3, "Wählen Sie einen Drucker des Systems aus oder drücken Sie <ESC>,"_cp);
  ui::WriteAt(3, 4, "wenn Sie den Druckerport nicht ändern wollen:"_cp);
  ui::LineList list;
  for (std::size_t i = 0; i < queues.size(); ++i)
    ui::AddListLine(list, " " + queues[i] + (i == 0 ? std::string("  (Standard) ") : std::string(" ")));
  ui::PushHelpContext(common::help::kSystemPrinters);
  ui::PushStatusLine("Wählen Sie den Drucker aus der Liste."_cp);
  const int k = ui::PickList(6, 22, list, ui::Colors().PrinterListText, ui::Colors().PrinterListBack,
                             ui::kFrameDouble, " Drucker des Systems: ");
  ui::PopStatusLine();
  ui::PopHelpContext();
  ui::FreeList(list);
  if (k >= 1 && k <= static_cast<int>(queues.size())) {
    SetPrinterTarget(std::string(kCupsPrefix) + queues[static_cast<std::size_t>(k - 1)]);
    ui::MessageOk("Neuer Druckerport ist", "", PrinterTarget);
  } else {
    ui::MessageOk("Auswahlfunktion abgebrochen.", "", "Druckerport wurde nicht geändert."_cp);
  }
  ui::CloseWindow(kWindow);
}

}  // namespace zor::printer
