// Each of the five reports from the result record to ERGEBNIS.TXT closed, in
// a directory on tmpfs (/dev/shm where there is one), with report texts of
// three pieces a block. No backend is installed, so the progress window is
// drawn into the cell buffer only and never sent to a terminal.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "analyse/evaluation/reports.h"
#include "analyse/evaluation/result_file.h"
#include "analyse/persons/records.h"
#include "analyse/testrun/key_stream.h"
#include "analyse/testrun/questionnaire_files.h"
#include "tests/support/numbered_report_texts.h"
#include "ui/screen.h"

namespace {

namespace ev = zor::evaluation;

struct WorkDir {
  WorkDir() {
    const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/zor-bench-XXXXXX";
    path = mkdtemp(pattern.data());
    old = std::filesystem::current_path();
    std::filesystem::current_path(path);
  }
  ~WorkDir() {
    std::filesystem::current_path(old);
    std::filesystem::remove_all(path);
  }
  std::filesystem::path path, old;
};

// Answers spread over all values, points in the middle of every scale.
zor::persons::ResultRecord Record() {
  zor::persons::ResultRecord r = zor::persons::FreshResult();
  std::mt19937 rng(7);
  for (auto& c : r.Answers) c = static_cast<char>(zor::persons::AnswerByte(static_cast<int>(rng() % 5)));
  for (std::size_t i = 0; i < r.Score.size(); ++i) {
    r.MaxScore[i] = 120;
    r.Score[i] = static_cast<std::int16_t>(rng() % 121);
  }
  return r;
}

void BM_Report(benchmark::State& state) {
  const int testNo = static_cast<int>(state.range(0));
  const std::string code(zor::testrun::FindTest(testNo)->code);
  WorkDir dir;
  zor::testrun::MakeKeyStream();
  zor::testing::WriteNumberedReportTexts(code, 2100, 2);
  std::ofstream(code + ".F", std::ios::binary) << std::string(200 * zor::testrun::kQuestionRecordSize, '\0');
  zor::ui::InitScreen();
  ev::ResetResultCounters();
  const zor::persons::ResultRecord record = Record();
  for (auto _ : state) {
    ev::CreateResultFile();
    ev::SetReportTitle("Testergebnis");
    ev::WriteReport(testNo, record, testNo % 2 == 0, "Mustermann Erika");
    benchmark::DoNotOptimize(ev::CloseResultFile());
  }
  state.SetLabel(code);
}
BENCHMARK(BM_Report)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
