// The question screen and whole test runs on the headless backend. The clock is
// virtual, so the fixed 250 ms of feedback after each choice cost nothing here:
// what is measured is our own code (drawing, key and mouse polling, scoring,
// and for the whole run the store of RESULTS.DAT after every answer).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "analyse/persons/records.h"
#include "analyse/persons/results_file.h"
#include "analyse/testrun/answer_sets.h"
#include "analyse/testrun/key_stream.h"
#include "analyse/testrun/question_screen.h"
#include "analyse/testrun/questionnaire_run.h"
#include "analyse/testrun/run_store.h"
#include "platform/headless/headless_backend.h"
#include "platform/screen.h"
#include "tools/zordata/questionnaire_files.h"
#include "tools/zordata/questionnaire_source.h"
#include "ui/menu.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace {

using zor::platform::headless::HeadlessBackend;
namespace tr = zor::testrun;

zor::zordata::TestSource Extint() {
  zor::zordata::TestSource test;
  std::ostringstream messages;
  const std::string path = std::string(ZOR_SOURCE_DIR) + "/data/tests/extint.yaml";
  zor::zordata::Diagnostics diag(path, messages);
  zor::zordata::ReadTestSource(path, test, diag);
  return test;
}

// A fresh working directory under base holding EXTINT.F and EXTINT.A.
struct WorkDir {
  explicit WorkDir(const std::string& base = "/tmp") {
    std::string pattern = base + "/zor-bench-XXXXXX";
    path = mkdtemp(pattern.data());
    old = std::filesystem::current_path();
    std::filesystem::current_path(path);
    std::string f;
    std::string a;
    zor::zordata::EncodeTestFiles(Extint(), f, a);
    std::FILE* out = std::fopen("EXTINT.F", "wb");
    std::fwrite(f.data(), 1, f.size(), out);
    std::fclose(out);
    out = std::fopen("EXTINT.A", "wb");
    std::fwrite(a.data(), 1, a.size(), out);
    std::fclose(out);
  }
  ~WorkDir() {
    std::filesystem::current_path(old);
    std::filesystem::remove_all(path);
  }
  std::filesystem::path path, old;
};

// The question screen waits for its key (cheap checks only, so the script costs little).
bool QuestionWaits(HeadlessBackend& s, int number) {
  if (!s.MouseCursorVisible() || zor::platform::ReadCell(1, 25).ch != 192) return false;
  const std::string digits = std::to_string(number) + ":";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (zor::platform::ReadCell(23 + static_cast<int>(i), 2).ch != static_cast<std::uint8_t>(digits[i])) return false;
  }
  return true;
}
bool MessageWaits() {
  return zor::platform::ReadCell(7, 25).ch == 'D' && zor::platform::ReadCell(9, 25).ch == 0x81;  // "Drücken"
}

void InitLibrary() {
  zor::ui::InitScreen();
  zor::ui::InitMenus();
  zor::ui::MouseReset();
  tr::MakeKeyStream();
}

// One question drawn, one digit read, feedback given, points added.
void BM_QuestionScreenDrawAndAnswer(benchmark::State& state) {
  WorkDir dir;
  const auto n = static_cast<int>(state.max_iterations);
  HeadlessBackend s;
  // One key per iteration (the iteration count is fixed); the session fails
  // when the program ends with script left over. Questions 1 and 2 in turn,
  // so that each key waits for its own screen.
  for (int i = 0; i < n; ++i) {
    s.Expect([&s, i] { return QuestionWaits(s, i % 2 + 1); }, "question").Type(std::to_string(i % 5 + 1));
  }
  s.Run([&] {
    InitLibrary();
    tr::LoadAnswerSets("EXTINT");
    zor::zordata::TestSource test = Extint();
    tr::QuestionRecord q[2] = {test.records[1], test.records[2]};
    for (auto& r : q) {
      tr::DescrambleText(r.textMale);
      tr::DescrambleText(r.textFemale);
    }
    int i = 0;
    tr::ScaleArray scores{};
    tr::ScaleArray maxima{};
    std::int16_t value = 0;
    for (auto _ : state) {
      benchmark::DoNotOptimize(tr::AskQuestion(q[i++ % 2], true, scores, maxima, value, -1));
      if (maxima[0] > 30000) maxima.fill(0);
    }
    return 0;
  });
  if (!s.Ok()) state.SkipWithError(s.Failure().c_str());
}
BENCHMARK(BM_QuestionScreenDrawAndAnswer)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// A whole EXTINT run of 191 answers and 11 headings, stored after every answer
// (the first store puts the run in RESULTS.DAT, each later one goes through
// the journal: one fsync per answer). Much of the wall time on a disk is the
// kernel's fsync, so the run is measured twice: on a tmpfs (/dev/shm, where
// fsync returns at once), which shows the cost of our own code, and on the
// disk of /tmp, which shows what the flushes add on this machine.
void WholeExtintRun(benchmark::State& state, const std::string& base) {
  WorkDir dir(base);
  const zor::zordata::TestSource test = Extint();
  const auto runs = static_cast<int>(state.max_iterations);
  HeadlessBackend s;
  for (int r = 0; r < runs; ++r) {
    for (const auto& rec : test.records) {
      const int number = rec.number;
      if (rec.IsQuestion()) s.Expect([&s, number] { return QuestionWaits(s, number); }, "question").Type("2");
      else s.Expect([&s] { return MessageWaits(); }, "heading").Enter();
    }
  }
  zor::persons::PersonRecord person;
  person.Male = true;
  person.PersonId = 1;
  s.Run([&] {
    InitLibrary();
    for (auto _ : state) {
      zor::persons::ResultRecord rec = zor::persons::FreshResult();
      rec.PersonId = 1;
      rec.TestNo = 1;
      tr::BeginRunStore(zor::persons::kNewRun);
      tr::RunTest(person, rec);
      tr::StoreRunRecord(rec);
      tr::EndRunStore();
      if (!rec.Completed) state.SkipWithError("run not completed");
      std::filesystem::remove("RESULTS.DAT");
    }
    return 0;
  });
  if (!s.Ok()) state.SkipWithError(s.Failure().c_str());
}
std::string TmpfsBase() {
  std::error_code ec;
  return std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
}
void BM_WholeExtintRunOnTmpfs(benchmark::State& state) { WholeExtintRun(state, TmpfsBase()); }
void BM_WholeExtintRunOnDisk(benchmark::State& state) { WholeExtintRun(state, "/tmp"); }
BENCHMARK(BM_WholeExtintRunOnTmpfs)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeExtintRunOnDisk)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
