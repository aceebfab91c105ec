// The data files at the size of a large practice, side by side with an empty
// register: 30 000 persons (numbered as AppendPerson numbers them) and
// 100 000 runs, made in a folder on disk (not tmpfs), with a warm page cache.
// Printed per register:
//   - bytes handed to write(2) per stored answer (wchar of /proc/self/io),
//   - the time of one stored answer, and what one fsync of a small write
//     costs on this disk (the part of the store that is the kernel's),
//   - the time until the evaluation list shows, and until the statistics'
//     person list and then its test choice show,
//   - a whole EXTINT run of 191 answers (its one front insertion included),
//   - the peak memory (VmHWM) of all of it.
// Each figure is the median of five repetitions.
#include <sys/statfs.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analyse/evaluation/result_file.h"
#include "analyse/evaluation/select_evaluation.h"
#include "analyse/persons/data_lock.h"
#include "analyse/persons/records.h"
#include "analyse/persons/results_file.h"
#include "analyse/shell/menus.h"
#include "analyse/statistics/show_statistics.h"
#include "analyse/testrun/answer_sets.h"
#include "analyse/testrun/key_stream.h"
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

using namespace zor;
using platform::headless::HeadlessBackend;
using Clock = std::chrono::steady_clock;

constexpr int kPersons = 30000;
constexpr int kRuns = 100000;
constexpr int kAnswersMeasured = 200;
constexpr long kTmpfsMagic = 0x01021994;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

long ProcField(const char* file, const char* key) {
  std::ifstream in(file);
  std::string line;
  const std::string k = key;
  while (std::getline(in, line)) {
    if (line.rfind(k, 0) == 0) return std::atol(line.c_str() + k.size());
  }
  return -1;
}
long WrittenBytes() { return ProcField("/proc/self/io", "wchar: "); }
long PeakKb() { return ProcField("/proc/self/status", "VmHWM:"); }
void ResetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
}

zordata::TestSource Extint() {
  zordata::TestSource test;
  std::ostringstream messages;
  const std::string path = std::string(ZOR_SOURCE_DIR) + "/data/tests/extint.yaml";
  zordata::Diagnostics diag(path, messages);
  zordata::ReadTestSource(path, test, diag);
  return test;
}

void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A folder on disk beside the benchmark (the build directory), or /var/tmp.
std::string DiskBase() {
  for (const char* base : {ZOR_BENCH_DIR, "/var/tmp"}) {
    struct statfs fs {};
    if (::statfs(base, &fs) == 0 && fs.f_type != kTmpfsMagic) return base;
  }
  return ZOR_BENCH_DIR;
}

struct Folder {
  std::filesystem::path path, old;
  explicit Folder(const std::string& base) {
    std::string pattern = base + "/zor-data-bench-XXXXXX";
    path = ::mkdtemp(pattern.data());
    old = std::filesystem::current_path();
    std::filesystem::current_path(path);
    persons::CloseDataLocks();
  }
  ~Folder() {
    persons::CloseDataLocks();
    std::filesystem::current_path(old);
    std::filesystem::remove_all(path);
  }
};

// The register and the runs, written record by record.
void MakeRegister(int personCount, int runCount) {
  std::mt19937 random(1993);
  {
    std::ofstream reg("PROBAND.DAT", std::ios::binary);
    for (int id = 1; id <= personCount; ++id) {
      persons::PersonRecord p;
      p.Name = "Name" + std::to_string(id);
      p.Vorname = "Vorname";
      p.BirthDay = 1 + id % 28;
      p.BirthMonth = 1 + id % 12;
      p.BirthYear = static_cast<std::int16_t>(1930 + id % 70);
      p.Male = id % 2 == 0;
      p.PersonId = static_cast<std::int16_t>(id);
      reg << persons::WritePersonRecord(p);
    }
  }
  WriteBytes("IDNUMBER.CNT", persons::WriteIdCounter(personCount + 1));
  std::ofstream res("RESULTS.DAT", std::ios::binary);
  for (int i = 0; i < runCount; ++i) {
    persons::ResultRecord r = persons::FreshResult();
    // Person 1 is the one measured: two completed EXTINT runs, so that the
    // statistics' test choice shows.
    r.PersonId = i < 2 ? 1 : 2 + static_cast<std::int32_t>(random() % (personCount > 1 ? personCount - 1 : 1));
    r.TestNo = i < 2 ? 1 : static_cast<std::uint8_t>(1 + random() % 5);
    r.Completed = true;
    r.StartTime = 0x1A654000u + static_cast<std::uint32_t>(i);
    r.EndTime = r.StartTime + 0x800;
    r.Answers = std::string(persons::kAnswersLength, static_cast<char>(persons::AnswerByte(2)));
    for (std::size_t s = 0; s < persons::kScaleCount; ++s) r.Score[s] = static_cast<std::int16_t>(random() % 40);
    res << persons::WriteResultRecord(r);
  }
}

void InitLibrary() {
  platform::ResetScreen();
  ui::InitScreen();
  ui::InitMenus();
  ui::MouseReset();
  shell::BuildMenus();
  testrun::MakeKeyStream();
}

struct Figures {
  double bytesPerAnswer = 0;
  double storeMs = 0;
  double fsyncMs = 0;
  double evaluationListMs = 0;
  double personListMs = 0;
  double testChoiceMs = 0;
  double wholeRunMs = 0;
  double insertMs = 0;
  long peakKb = 0;
};

// One answer after another stored over the open run of person 1.
void MeasureAnswers(Figures& f) {
  static std::uint32_t started = 0x1B000000;
  persons::ResultRecord run = persons::FreshResult();
  run.PersonId = 1;
  run.TestNo = 2;
  run.StartTime = started++;
  const auto inserted = Clock::now();
  std::int32_t at = persons::StoreRun(persons::kNewRun, run);
  f.insertMs = Ms(Clock::now() - inserted);
  at = persons::StoreRun(at, run);  // the journal is made
  const long before = WrittenBytes();
  const auto t0 = Clock::now();
  for (int q = 0; q < kAnswersMeasured; ++q) {
    run.Answers[static_cast<std::size_t>(q % 200)] = static_cast<char>(persons::AnswerByte(q % 5));
    at = persons::StoreRun(at, run);
  }
  f.storeMs = Ms(Clock::now() - t0) / kAnswersMeasured;
  f.bytesPerAnswer = static_cast<double>(WrittenBytes() - before) / kAnswersMeasured;
  run.Completed = true;  // so that the next repetition may start one again
  persons::StoreRun(at, run);
  persons::FoldResultsJournal();
  // What one small write and its fsync cost on this disk.
  const int fd = ::open("fsync.probe", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const std::string slot(512, 'x');
  const auto t1 = Clock::now();
  for (int i = 0; i < kAnswersMeasured; ++i) {
    (void)!::pwrite(fd, slot.data(), slot.size(), (i % 2) * 512);
    ::fsync(fd);
  }
  f.fsyncMs = Ms(Clock::now() - t1) / kAnswersMeasured;
  ::close(fd);
  std::filesystem::remove("fsync.probe");
}

void MeasureEvaluationList(Figures& f) {
  HeadlessBackend s;
  Clock::time_point shown;
  s.ExpectText("Testperson").Do([&] { shown = Clock::now(); }).Esc();
  Clock::time_point start;
  s.Run([&] {
    InitLibrary();
    evaluation::ResetResultCounters();
    start = Clock::now();
    evaluation::SelectEvaluation();
    return 0;
  });
  f.evaluationListMs = Ms(shown - start);
}

void MeasureStatisticsChoice(Figures& f) {
  HeadlessBackend s;
  Clock::time_point persons, choice, chosen;
  s.ExpectText("Verzeichnete Testpersonen")
      .Do([&] { persons = Clock::now(); })
      .Do([&] { chosen = Clock::now(); })
      .Enter()
      .ExpectText("Sie haben bisher folgende Tests")
      .Do([&] { choice = Clock::now(); })
      .Esc();
  Clock::time_point start;
  s.Run([&] {
    InitLibrary();
    start = Clock::now();
    statistics::ShowStatistics();
    return 0;
  });
  f.personListMs = Ms(persons - start);
  f.testChoiceMs = Ms(choice - chosen);
}

// QuestionWaits and MessageWaits as in the test-run benchmark.
bool QuestionWaits(HeadlessBackend& s, int number) {
  if (!s.MouseCursorVisible() || platform::ReadCell(1, 25).ch != 192) return false;
  const std::string digits = std::to_string(number) + ":";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (platform::ReadCell(23 + static_cast<int>(i), 2).ch != static_cast<std::uint8_t>(digits[i])) return false;
  }
  return true;
}
bool MessageWaits() { return platform::ReadCell(7, 25).ch == 'D' && platform::ReadCell(9, 25).ch == 0x81; }

void MeasureWholeRun(Figures& f, const zordata::TestSource& test) {
  std::string fBytes, aBytes;
  zordata::EncodeTestFiles(test, fBytes, aBytes);
  WriteBytes("EXTINT.F", fBytes);
  WriteBytes("EXTINT.A", aBytes);
  HeadlessBackend s;
  for (const auto& rec : test.records) {
    const int number = rec.number;
    if (rec.IsQuestion()) s.Expect([&s, number] { return QuestionWaits(s, number); }, "question").Type("2");
    else s.Expect([] { return MessageWaits(); }, "heading").Enter();
  }
  static std::int16_t next = 3;  // a person of its own for every run
  persons::PersonRecord person;
  person.Male = true;
  person.PersonId = next++;
  s.Run([&] {
    InitLibrary();
    persons::ResultRecord rec = persons::FreshResult();
    rec.PersonId = person.PersonId;
    rec.TestNo = 1;
    rec.StartTime = 0x1C000000;
    const auto t0 = Clock::now();
    testrun::BeginRunStore(persons::kNewRun);
    testrun::RunTest(person, rec);
    testrun::StoreRunRecord(rec);
    testrun::EndRunStore();
    f.wholeRunMs = Ms(Clock::now() - t0);
    if (!rec.Completed) std::fprintf(stderr, "the run did not complete\n");
    return 0;
  });
  if (!s.Ok()) std::fprintf(stderr, "whole run: %s\n", s.Failure().c_str());
}

constexpr int kRepeats = 5;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Every figure the median of five; the disk is shared with other work, and
// single syncs vary by a factor of ten from one moment to the next.
Figures Measure(int personCount, int runCount, const zordata::TestSource& test) {
  Folder folder(DiskBase());
  MakeRegister(personCount, runCount);
  ResetPeak();
  std::vector<Figures> all(kRepeats);
  for (Figures& f : all) {
    MeasureAnswers(f);
    MeasureEvaluationList(f);
    MeasureStatisticsChoice(f);
    MeasureWholeRun(f, test);
  }
  Figures m;
  auto median = [&](double Figures::*field) {
    std::vector<double> v;
    for (const Figures& f : all) v.push_back(f.*field);
    m.*field = Median(v);
  };
  for (double Figures::*field : {&Figures::bytesPerAnswer, &Figures::storeMs, &Figures::fsyncMs, &Figures::insertMs,
                                 &Figures::evaluationListMs, &Figures::personListMs, &Figures::testChoiceMs,
                                 &Figures::wholeRunMs}) {
    median(field);
  }
  m.peakKb = PeakKb();
  return m;
}

}  // namespace

int main() {
  const zordata::TestSource test = Extint();
  std::printf("data files in %s (%s)\n", DiskBase().c_str(), "on disk, not tmpfs");
  const Figures empty = Measure(1, 2, test);
  const Figures large = Measure(kPersons, kRuns, test);
  std::printf("%-44s %14s %22s\n", "", "empty register", "30000 persons/100000 runs");
  std::printf("%-44s %14.0f %22.0f\n", "bytes to write(2) per answer", empty.bytesPerAnswer, large.bytesPerAnswer);
  std::printf("%-44s %14.3f %22.3f\n", "one answer stored, ms", empty.storeMs, large.storeMs);
  std::printf("%-44s %14.3f %22.3f\n", "  of which one fsync of a small write, ms", empty.fsyncMs, large.fsyncMs);
  std::printf("%-44s %14.1f %22.1f\n", "a new run put at the front, ms", empty.insertMs, large.insertMs);
  std::printf("%-44s %14.1f %22.1f\n", "evaluation list shown, ms", empty.evaluationListMs, large.evaluationListMs);
  std::printf("%-44s %14.1f %22.1f\n", "statistics: person list shown, ms", empty.personListMs, large.personListMs);
  std::printf("%-44s %14.1f %22.1f\n", "statistics: test choice after the person, ms", empty.testChoiceMs, large.testChoiceMs);
  std::printf("%-44s %14.0f %22.0f\n", "whole EXTINT run of 191 answers, ms", empty.wholeRunMs, large.wholeRunMs);
  std::printf("%-44s %14s %22.2f\n", "  the large register's run / the empty one's", "", large.wholeRunMs / empty.wholeRunMs);
  std::printf("%-44s %14.0f %22.0f\n", "  less one front insertion, ms", empty.wholeRunMs - empty.insertMs,
              large.wholeRunMs - large.insertMs);
  std::printf("%-44s %14.1f %22.1f\n", "peak memory (VmHWM), MB", empty.peakKb / 1024.0, large.peakKb / 1024.0);
  return 0;
}
