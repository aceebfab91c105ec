// The comparison chart on a real terminal, for the terminal tests: a blue
// desktop, then the chart of two runs (50 % and 100 %) twice. After each
// chart its number is appended to the status file (argv[1]); printing goes
// into the printer file CHART.PRN of the current directory.
#include <cstdio>

#include "analyse/common/dates.h"
#include "analyse/printer/printer.h"
#include "analyse/statistics/comparison_chart.h"
#include "platform/screen.h"
#include "platform/terminal/run.h"
#include "ui/screen.h"

namespace {

zor::persons::ResultRecord Completed(int score, int day, int month, int year) {
  zor::persons::ResultRecord r;
  r.PersonId = 7;
  r.TestNo = 4;
  r.Completed = true;
  r.EndTime = zor::common::PackDateTime(year, month, day, 10, 0, 0);
  r.Score[zor::persons::ScaleIndex('D')] = static_cast<std::int16_t>(score);
  r.MaxScore[zor::persons::ScaleIndex('D')] = 40;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const char* status = argc > 1 ? argv[1] : "/dev/null";
  return zor::platform::terminal::RunFullScreen([&] {
    zor::ui::InitScreen();
    zor::platform::SetTextAttr(0x1F);
    zor::platform::ClearScreen();
    zor::ui::WriteAt(3, 3, "Schreibtisch");
    zor::printer::ResetPrinterSettings();
    zor::printer::SetPrinterTarget("CHART.PRN");
    zor::persons::PersonRecord person;
    person.Vorname = "Karl";
    person.Name = "Meier";
    person.Male = true;
    const zor::statistics::RunList runs = {Completed(20, 6, 4, 2001), Completed(40, 5, 3, 1993)};
    for (int i = 1; i <= 2; ++i) {
      zor::statistics::DrawComparisonChart(4, 'D', "Dogmatismus", person, runs);
      if (FILE* f = std::fopen(status, "a")) {
        std::fprintf(f, "%d", i);
        std::fclose(f);
      }
    }
    return 0;
  });
}
