#include "analyse/statistics/comparison_chart.h"

#include <memory>

#include "analyse/printer/printer.h"
#include "analyse/statistics/chart_buttons.h"
#include "analyse/statistics/chart_colours.h"
#include "analyse/statistics/chart_data.h"
#include "analyse/statistics/chart_printout.h"
#include "analyse/statistics/chart_screen.h"
#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "ui/message.h"
#include "ui/mouse.h"
#include "ui/progress.h"
#include "ui/screen.h"

namespace zor::statistics {

using namespace zor::literals;

void InitGraphics() {
  if (platform::EnterGraphics()) return;
  platform::SetTextAttr(0x07);
  platform::ResetTextWindow();
  platform::ClearScreen();
  platform::ExitProgram(1,
                        "Fataler Fehler: Grafikmodus kann nicht aktiviert werden.\r\n"
                        "Vermutlich defekte oder nicht kompatible Grafikkarte im System.\r\n"
                        "Programm wird abgebrochen.\r\n");
}

void DrawComparisonChart(int testNo, char letter, std::string_view subAreaName, persons::PersonRecord person,
                         const RunList& runs) {
  const ChartData data = MakeChartData(testNo, letter, subAreaName, person, runs);
  ui::OpenWindow(99, 1, 1, 80, 25, 1);
  InitGraphics();
  DrawChartScreen(data);
  platform::SetGraphicsTextView(ChartTextView(data));

  platform::MouseDriver& mouse = ChartMouse();
  platform::MouseReset(mouse);
  platform::MouseShow(mouse);
  AddButton(472, 1, 17, "Statistik Drucken", 1, 11);
  AddButton(472, 28, 17, "<ESC> = Abbrechen ", 2, 9);
  DrawButtons();
  const int chosen = WaitButton();

  platform::MouseHide(mouse);
  FreeButtons(kLightGrey);
  // The chart as it stands without its buttons: the picture of a PDF.
  const auto chart = std::make_unique<platform::Framebuffer>(platform::GraphicsPixels());
  platform::LeaveGraphics();
  ui::MouseReset();
  ui::MouseShow();
  ui::CloseWindow(99);

  if (chosen != 1) return;
  if (!ui::AskYesNo("Bitte Drucker einschalten.", "", "Druckvorgang starten?")) return;
  if (printer::OpenPrinter() != printer::kPrinterOpened) return;
  if (printer::JobTakesDocument()) printer::SetJobDocument(ComparisonDocument(data, *chart));
  ui::ProgressOpen("Vergleichsstatistik wird gedruckt...");
  PrintComparison(data);
  printer::ClosePrinter();
  ui::ProgressClose();
}

}  // namespace zor::statistics
