// A run through a test whose files <CODE>.F and <CODE>.A are damaged or
// hand-made: headings, questions, answer sets, conditions and weights as the
// files give them, answered and interrupted by a key script, resumed from a
// stored run.
//
// Input: a byte (test number, sex), Part() key script (see AddScript),
// Part() the stored run (395 bytes resume it, anything else starts afresh),
// Part() <CODE>.A, the rest <CODE>.F.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "analyse/persons/records.h"
#include "analyse/persons/results_file.h"
#include "analyse/testrun/answer_sets.h"
#include "analyse/testrun/key_stream.h"
#include "analyse/testrun/questionnaire_files.h"
#include "analyse/testrun/questionnaire_run.h"
#include "analyse/testrun/run_guard.h"
#include "analyse/testrun/run_store.h"
#include "fuzz/fuzz_support.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "ui/screen.h"

using namespace zor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::EnterPrivateDirectory();
  static const bool keyStream = (testrun::MakeKeyStream(), true);
  (void)keyStream;

  fuzz::Input in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::string_view keys = in.Part();
  const std::string_view stored = in.Part();
  const std::string_view answerFile = in.Part();
  const std::string_view questionFile = in.Rest();

  const int testNo = 1 + flags % testrun::kTestCount;
  const std::string code(testrun::FindTest(testNo)->code);
  fuzz::WriteFile((code + ".A").c_str(), answerFile);
  fuzz::WriteFile((code + ".F").c_str(), questionFile);
  fuzz::RemoveFile("RESULTS.DAT");

  persons::PersonRecord person;
  person.Name = "Fuzz";
  person.Vorname = "Probe";
  person.Male = (flags & 0x80) != 0;
  person.PersonId = 1;
  persons::ResultRecord rec = persons::FreshResult();
  const bool resumed = persons::ReadResultRecord(stored, rec);
  rec.PersonId = person.PersonId;
  rec.TestNo = static_cast<std::uint8_t>(testNo);
  rec.Completed = false;
  if (resumed) {
    // A resumed run: stored first, as the program finds it.
    fuzz::WriteFile("RESULTS.DAT", persons::WriteResultRecord(rec));
    testrun::BeginRunStore(0);
  } else {
    testrun::BeginRunStore(persons::kNewRun);
  }

  platform::headless::HeadlessBackend session;
  fuzz::QuietSession(session);
  fuzz::AddScript(session, keys);
  session.Stop();
  platform::FlushKeys();
  session.Run([&] {
    platform::ResetScreen();
    ui::InitScreen();
    testrun::RunTest(person, rec);
    if (rec.Answers.size() != persons::kAnswersLength) std::abort();
    return 0;
  });
  // A session stopped in the middle of a run leaves the guard armed.
  testrun::ReleaseRunSignals();
  testrun::ArmRunGuard(false);
  return 0;
}
