// The open question file of a run: its records by index, read in file order,
// with the seeks the run and the answer change need. Held in memory; a partial
// record at the end is a read error when the run reaches it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "analyse/testrun/questionnaire_files.h"

namespace zor::testrun {

class QuestionFile {
 public:
  // False when <code>.F cannot be opened or read.
  bool Open(std::string_view code);
  void Close();

  // Index of the record the next read takes (from 0).
  std::int32_t Position() const { return position_; }
  bool AtEnd() const { return position_ >= WholeRecords() && !partialTail_; }
  // False for a position outside the file (a seek error).
  bool Seek(std::int32_t position);
  // False at the end of the file or for a partial record (a read error).
  bool ReadNext(QuestionRecord& rec);

  std::int32_t WholeRecords() const {
    return static_cast<std::int32_t>(bytes_.size() / kQuestionRecordSize);
  }

 private:
  std::string bytes_;
  std::int32_t position_ = 0;
  bool partialTail_ = false;
};

}  // namespace zor::testrun
