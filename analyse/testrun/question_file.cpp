#include "analyse/testrun/question_file.h"

#include "analyse/testrun/questionnaire_file_io.h"
#include "platform/files.h"

namespace zor::testrun {

bool ReadTestFile(std::string_view cp437Name, std::string& bytes) {
  return platform::ReadWholeFile(cp437Name, bytes).ok();
}

bool QuestionFile::Open(std::string_view code) {
  bytes_.clear();
  position_ = 0;
  if (!ReadTestFile(std::string(code) + ".F", bytes_)) return false;
  partialTail_ = bytes_.size() % kQuestionRecordSize != 0;
  return true;
}

void QuestionFile::Close() {
  bytes_.clear();
  bytes_.shrink_to_fit();
  position_ = 0;
  partialTail_ = false;
}

bool QuestionFile::Seek(std::int32_t position) {
  if (position < 0 || position > WholeRecords()) return false;
  position_ = position;
  return true;
}

bool QuestionFile::ReadNext(QuestionRecord& rec) {
  if (position_ >= WholeRecords()) return false;
  const auto at = static_cast<std::size_t>(position_) * kQuestionRecordSize;
  if (!ReadQuestionRecord(std::string_view(bytes_).substr(at, kQuestionRecordSize), rec)) return false;
  ++position_;
  return true;
}

}  // namespace zor::testrun
