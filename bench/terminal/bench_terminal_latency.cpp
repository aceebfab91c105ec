// Time from a key's bytes arriving to the updated screen being written, in
// our code alone: decode the key, move a menu highlight (the cells the UI
// library changes for one step), render the difference into the output
// buffer.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/terminal/screen_series.h"
#include "platform/terminal/input_decoder.h"
#include "platform/terminal/renderer.h"

namespace {

using namespace zor::platform;
using namespace zor::platform::terminal;

void BM_KeyToScreen(benchmark::State& state) {
  const auto frames = zor::bench::ScreenSeries();
  // Frames 2 and 3: the highlight on the second and on the third item.
  const CellBuffer a = frames[2].cells;
  const CellBuffer b = frames[3].cells;
  Renderer renderer;
  std::string out;
  renderer.Render(a, {}, out);
  InputDecoder decoder;
  std::uint64_t now = 0;
  bool down = true;
  std::size_t bytes = 0;
  for (auto _ : state) {
    decoder.Feed(down ? "\x1b[B" : "\x1b[A", ++now);
    InputEvent e;
    decoder.Next(e, now);
    benchmark::DoNotOptimize(e);
    out.clear();
    renderer.Render(down ? b : a, {}, out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
    down = !down;
  }
  state.counters["bytes_per_key"] = benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_KeyToScreen)->Unit(benchmark::kMicrosecond);

void BM_KeyToOneCell(benchmark::State& state) {
  CellBuffer cells{};
  Renderer renderer;
  std::string out;
  renderer.Render(cells, {}, out);
  InputDecoder decoder;
  std::uint64_t now = 0;
  std::uint8_t ch = 'a';
  for (auto _ : state) {
    decoder.Feed("x", ++now);
    InputEvent e;
    decoder.Next(e, now);
    cells[12 * 80 + 40].ch = ch = static_cast<std::uint8_t>(ch == 'a' ? 'b' : 'a');
    out.clear();
    renderer.Render(cells, {}, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_KeyToOneCell)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
  const auto frames = zor::bench::ScreenSeries();
  Renderer renderer;
  std::string out;
  for (auto _ : state) {
    renderer.Invalidate();
    out.clear();
    renderer.Render(frames.back().cells, {}, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_DecodeMouseDrag(benchmark::State& state) {
  InputDecoder decoder;
  std::uint64_t now = 0;
  for (auto _ : state) {
    decoder.Feed("\x1b[<32;40;12M", ++now);
    InputEvent e;
    decoder.Next(e, now);
    benchmark::DoNotOptimize(e);
  }
}
BENCHMARK(BM_DecodeMouseDrag);

}  // namespace

BENCHMARK_MAIN();
