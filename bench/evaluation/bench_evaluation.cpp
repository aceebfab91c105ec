// One complete evaluation of a finished EXTINT run, from the result record to
// ERGEBNIS.TXT closed (title, cover page, report, crash-safe store), on the
// real EXTINT files of the run directory, in a directory on tmpfs (/dev/shm
// where there is one). No backend is installed: the progress window is drawn
// into the cell buffer only, never sent to a terminal.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>

#include "analyse/common/dates.h"
#include "analyse/evaluation/result_file.h"
#include "analyse/evaluation/select_evaluation.h"
#include "analyse/persons/records.h"
#include "analyse/testrun/key_stream.h"
#include "ui/screen.h"

namespace {

namespace ev = zor::evaluation;

struct WorkDir {
  WorkDir() {
    const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/zor-bench-XXXXXX";
    path = mkdtemp(pattern.data());
    old = std::filesystem::current_path();
    for (const char* ext : {".F", ".A", ".I", ".W"}) {
      std::filesystem::copy_file(std::filesystem::path(ZOR_RUN_DIR) / (std::string("EXTINT") + ext),
                                 path / (std::string("EXTINT") + ext));
    }
    std::filesystem::current_path(path);
  }
  ~WorkDir() {
    std::filesystem::current_path(old);
    std::filesystem::remove_all(path);
  }
  std::filesystem::path path, old;
};

// Every one of the 191 questions answered, points spread over the scales.
zor::persons::ResultRecord FinishedRun() {
  zor::persons::ResultRecord r = zor::persons::FreshResult();
  std::mt19937 rng(11);
  r.PersonId = 1;
  r.TestNo = 1;
  r.Completed = true;
  r.StartTime = zor::common::PackDateTime(1993, 5, 12, 13, 30, 0);
  r.EndTime = zor::common::PackDateTime(1993, 5, 12, 14, 7, 0);
  for (int q = 0; q < 255; ++q) {
    r.Answers[static_cast<std::size_t>(q)] =
        q < 191 ? static_cast<char>(zor::persons::AnswerByte(static_cast<int>(rng() % 5))) : '-';
  }
  for (const char letter : std::string("AIRSUXV")) {
    const std::size_t i = zor::persons::ScaleIndex(letter);
    r.MaxScore[i] = 100;
    r.Score[i] = static_cast<std::int16_t>(rng() % 101);
  }
  return r;
}

void BM_EvaluationExtInt(benchmark::State& state) {
  WorkDir dir;
  zor::testrun::MakeKeyStream();
  zor::ui::InitScreen();
  ev::ResetResultCounters();
  const zor::persons::ResultRecord run = FinishedRun();
  zor::persons::PersonRecord person;
  person.Name = "Berger";
  person.Vorname = "Klaus";
  person.BirthDay = 12;
  person.BirthMonth = 5;
  person.BirthYear = 1961;
  person.Male = true;
  person.PersonId = 1;
  for (auto _ : state) benchmark::DoNotOptimize(ev::WriteEvaluation(run, person));
}
BENCHMARK(BM_EvaluationExtInt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
