/*
 * Loads a question file whole into memory and hands out its fixed-size records one at a time from
 * a movable position, which Seek may set from 0 up to the record count.
 */
#include "analyse/testrun/question_file.h"

#include "platform/files.h"

namespace zor::testrun {

bool QuestionFile::Open(std::string_view code) {
  bytes_.clear();
  position_ = 0;
  // A question file is a few dozen kilobytes: it is read whole.
  if (!platform::ReadWholeFile(std::string(code) + ".F", bytes_).ok()) return false;
  // Bytes left over behind the last whole record keep AtEnd false, so the next ReadNext fails.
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
