// The library's own drawing cost, without a terminal: a full-screen window,
// a pull-down menu and a list box page.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/screen.h"
#include "platform/terminal/renderer.h"
#include "ui/key_queue.h"
#include "ui/list_box.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace {

using namespace zor;

void DefineBigMenu() {
  ui::InitScreen();
  ui::DefineMenu(7, 2);
  for (int i = 1; i <= 14; ++i) ui::AddMenuItem(7, i, " Menüpunkt Nummer " + std::to_string(i) + " ", 2);
}

void BM_OpenCloseFullScreenWindow(benchmark::State& state) {
  ui::InitScreen();
  for (auto _ : state) {
    ui::Colors().ShadowNext = true;
    ui::OpenWindow(1, 1, 2, 80, 24, 3);
    ui::CloseWindow(1);
  }
}
BENCHMARK(BM_OpenCloseFullScreenWindow)->Unit(benchmark::kMicrosecond);

void BM_ShowHidePullDown(benchmark::State& state) {
  DefineBigMenu();
  for (auto _ : state) {
    ui::ShowMenu(7, 10, 2, true);
    ui::HideMenu(7);
  }
}
BENCHMARK(BM_ShowHidePullDown)->Unit(benchmark::kMicrosecond);

// One whole list box: open, draw the page, Page Down (a second page), Esc.
void BM_ListBoxPages(benchmark::State& state) {
  ui::InitScreen();
  ui::LineList list;
  for (int i = 1; i <= 200; ++i) ui::AddListLine(list, "Zeile " + std::to_string(i) + std::string(60, '.'));
  for (auto _ : state) {
    ui::PushKey(0, 81);
    ui::PushKey(27, 0);
    benchmark::DoNotOptimize(ui::PickList(2, 24, list, 15, 1, 3, " Liste "));
  }
  state.counters["pages"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListBoxPages)->Unit(benchmark::kMicrosecond);

// How many cells opening the pull-down changes (what a diffing renderer sends).
void BM_PullDownChangedCells(benchmark::State& state) {
  DefineBigMenu();
  std::size_t changed = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    ui::HideMenu(7);
    const platform::CellBuffer before = platform::Cells();
    platform::terminal::Renderer renderer;
    std::string out;
    renderer.Render(before, {}, out);
    out.clear();
    ui::ShowMenu(7, 10, 2, true);
    changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] == platform::Cells()[i] ? 0 : 1;
    renderer.Render(platform::Cells(), {}, out);
    bytes = out.size();
  }
  state.counters["changed_cells"] = static_cast<double>(changed);
  state.counters["bytes_sent"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PullDownChangedCells)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
