// The records of the test files as any bytes give them: <CODE>.F (questions
// and headings) and <CODE>.A (answer sets), record by record, through the
// question file and through the loading of the answer sets.
//
// Input: Part() <CODE>.A, the rest <CODE>.F.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "analyse/testrun/answer_sets.h"
#include "analyse/testrun/question_file.h"
#include "analyse/testrun/questionnaire_files.h"
#include "fuzz/fuzz_support.h"

using namespace zor::testrun;

namespace {

template <typename Record>
void RoundTrip(std::string_view bytes, std::size_t recordSize, bool questionFile,
               bool (*read)(std::string_view, Record&), std::string (*write)(const Record&)) {
  for (std::size_t at = 0; at < bytes.size(); at += recordSize) {
    const std::string_view one = bytes.substr(at, recordSize);
    Record rec;
    if (!read(one, rec)) {
      if (one.size() == recordSize) std::abort();
      continue;
    }
    if (one.size() != recordSize) std::abort();
    const std::string written = write(rec);
    Record again;
    if (written.size() != recordSize || !read(written, again) || !(again == rec)) std::abort();
    // Nothing but zeros where the reader takes nothing: the same record again.
    if (HasOnlyZeroPadding(one, questionFile) && written != one) std::abort();
    if (!HasOnlyZeroPadding(written, questionFile)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zor::fuzz::EnterPrivateDirectory();
  zor::fuzz::Input in(data, size);
  const std::string_view answerFile = in.Part();
  const std::string_view questionFile = in.Rest();

  RoundTrip<AnswerSetRecord>(answerFile, kAnswerSetRecordSize, false, &ReadAnswerSetRecord,
                             &WriteAnswerSetRecord);
  RoundTrip<QuestionRecord>(questionFile, kQuestionRecordSize, true, &ReadQuestionRecord,
                            &WriteQuestionRecord);

  zor::fuzz::WriteFile("FUZZ.F", questionFile);
  zor::fuzz::WriteFile("FUZZ.A", answerFile);

  QuestionFile file;
  if (!file.Open("FUZZ")) std::abort();
  QuestionRecord rec;
  std::int32_t n = 0;
  while (file.ReadNext(rec)) ++n;
  if (n != file.WholeRecords()) std::abort();
  if (file.Seek(n + 1) || file.Seek(-1) || !file.Seek(n / 2)) std::abort();
  file.Close();

  // A damaged answer file stops the program with its message; the headless
  // backend turns that stop into the end of the session.
  zor::platform::headless::HeadlessBackend session;
  zor::fuzz::QuietSession(session);
  session.Run([] {
    LoadAnswerSets("FUZZ");
    for (int id = 0; id <= kAnswerSetSlots + 1; ++id) {
      const AnswerSetRecord* set = FindAnswerSet(id);
      if (set == nullptr) continue;
      if (set->id != id || set->count < 1 || set->count > kMaxAnswers) std::abort();
    }
    return 0;
  });
  return 0;
}
