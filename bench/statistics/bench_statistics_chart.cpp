// The comparison chart of 22 runs, from the sub-area choice to the bytes
// for the terminal, in our code alone: the chart's figures, the framebuffer
// and the text view drawn, the buttons, and the output of kitty, sixel
// (cells of 8×14 pixels: 640×350 exactly, in a terminal taller than 25
// rows) or the text view. The bytes of one whole chart are the counter
// "bytes"; for kitty, "pressedBytes" are those of the 100 ms pressed look of
// a button, which goes as a patch over the button's cells.
#include <benchmark/benchmark.h>

#include <string>

#include "analyse/common/dates.h"
#include "analyse/statistics/chart_buttons.h"
#include "analyse/statistics/chart_data.h"
#include "analyse/statistics/chart_screen.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/terminal/graphics_output.h"
#include "platform/terminal/kitty_image.h"

namespace {

using namespace zor;
using platform::terminal::GraphicsOutput;

statistics::RunList TwentyTwoRuns() {
  statistics::RunList runs;
  for (int k = 0; k < 22; ++k) {
    persons::ResultRecord r;
    r.PersonId = 7;
    r.TestNo = 4;
    r.Completed = true;
    r.EndTime = common::PackDateTime(1990 + k, 1 + k % 12, 1 + k, 10, 0, 0);
    r.Score[persons::ScaleIndex('D')] = static_cast<std::int16_t>(5 + (k * 7) % 36);
    r.MaxScore[persons::ScaleIndex('D')] = 40;
    runs.push_front(r);
  }
  return runs;
}

void Chart(benchmark::State& state, GraphicsOutput output) {
  platform::headless::HeadlessBackend backend;
  platform::InstallBackend(&backend);
  platform::EnterGraphics();
  persons::PersonRecord person;
  person.Vorname = "Karl";
  person.Name = "Meier";
  person.Male = true;
  const statistics::RunList runs = TwentyTwoRuns();
  std::string out;
  for (auto _ : state) {
    const statistics::ChartData data = statistics::MakeChartData(4, 'D', "Dogmatismus", person, runs);
    statistics::DrawChartScreen(data);
    platform::SetGraphicsTextView(statistics::ChartTextView(data));
    statistics::AddButton(472, 1, 17, "Statistik Drucken", 1, 11);
    statistics::AddButton(472, 28, 17, "<ESC> = Abbrechen ", 2, 9);
    statistics::DrawButtons();
    out.clear();
    platform::terminal::AppendGraphicsFrame(output, platform::GraphicsPixels(), platform::GraphicsTextView(), {8, 14}, 50,
                                            platform::terminal::ColourMode::kTrueColor, true, nullptr, out);
    benchmark::DoNotOptimize(out.data());
    statistics::FreeButtons(7);
  }
  state.counters["bytes"] = static_cast<double>(out.size());
  platform::LeaveGraphics();
  platform::InstallBackend(nullptr);
}

// The pressed look of the first button, as WaitButton draws it, after the
// whole chart: the bytes of the patch, and of taking it away again.
void BM_ChartKittyPressedButton(benchmark::State& state) {
  platform::headless::HeadlessBackend backend;
  platform::InstallBackend(&backend);
  platform::EnterGraphics();
  persons::PersonRecord person;
  person.Vorname = "Karl";
  person.Name = "Meier";
  person.Male = true;
  const statistics::RunList runs = TwentyTwoRuns();
  const statistics::ChartData data = statistics::MakeChartData(4, 'D', "Dogmatismus", person, runs);
  statistics::DrawChartScreen(data);
  statistics::AddButton(472, 1, 17, "Statistik Drucken", 1, 11);
  statistics::AddButton(472, 28, 17, "<ESC> = Abbrechen ", 2, 9);
  statistics::DrawButtons();
  const platform::Framebuffer raised = platform::GraphicsPixels();
  statistics::DrawButton(473, 2, 17, "Statistik Drucken", 11, false);
  platform::SetDrawColor(0);
  platform::Line(472, 1, 472, 26);
  platform::Line(472, 1, 472 + 8 * 17 + 28, 1);
  const platform::Framebuffer pressed = platform::GraphicsPixels();
  std::string whole, patch, back;
  for (auto _ : state) {
    platform::terminal::KittyScreen screen;
    whole.clear();
    patch.clear();
    back.clear();
    screen.Append(raised, 80, 25, whole);
    screen.Append(pressed, 80, 25, patch);
    screen.Append(raised, 80, 25, back);
    benchmark::DoNotOptimize(patch.data());
  }
  state.counters["bytes"] = static_cast<double>(whole.size());
  state.counters["pressedBytes"] = static_cast<double>(patch.size());
  state.counters["raisedAgainBytes"] = static_cast<double>(back.size());
  statistics::FreeButtons(7);
  platform::LeaveGraphics();
  platform::InstallBackend(nullptr);
}

void BM_ChartKitty(benchmark::State& state) { Chart(state, GraphicsOutput::kKitty); }
void BM_ChartSixel(benchmark::State& state) { Chart(state, GraphicsOutput::kSixel); }
void BM_ChartTextView(benchmark::State& state) { Chart(state, GraphicsOutput::kText); }

BENCHMARK(BM_ChartKitty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartKittyPressedButton)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartSixel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartTextView)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
