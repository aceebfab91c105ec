#include "analyse/persons/record_stream.h"

#include <cerrno>

namespace zor::persons {

namespace {
constexpr std::size_t kBufferBytes = 1 << 16;
}

bool RecordStream::Open(std::string_view cp437Name, std::size_t recordSize) {
  Close();
  recordSize_ = recordSize == 0 ? 1 : recordSize;
  const platform::FileResult r = file_.Open(cp437Name);
  openError_ = r.error;
  return r.ok();
}

bool RecordStream::Next(std::string_view& record) {
  if (!file_.IsOpen() || failed_) return false;
  if (buffer_.size() - at_ < recordSize_) {
    // Whole records per read from a record's start, so that one never
    // straddles two reads (only a partial record at the end is left over).
    const std::size_t want = (kBufferBytes / recordSize_ + 1) * recordSize_;
    offset_ += at_;
    at_ = 0;
    if (!file_.ReadAt(offset_, want, buffer_).ok()) {
      failed_ = true;
      return false;
    }
    if (buffer_.size() < recordSize_) return false;
  }
  record = std::string_view(buffer_).substr(at_, recordSize_);
  at_ += recordSize_;
  index_ = next_++;
  return true;
}

bool RecordStream::ReadAt(std::uint32_t index, std::string& record) {
  if (!file_.IsOpen()) return false;
  const std::uint64_t at = static_cast<std::uint64_t>(index) * recordSize_;
  return file_.ReadAt(at, recordSize_, record).ok() && record.size() == recordSize_;
}

std::uint32_t RecordStream::Count() const { return static_cast<std::uint32_t>(file_.Size() / recordSize_); }

bool RecordStream::HasPartialRecord() const { return file_.Size() % recordSize_ != 0; }

void RecordStream::Close() {
  file_.Close();
  buffer_.clear();
  at_ = 0;
  offset_ = 0;
  index_ = 0;
  next_ = 0;
  failed_ = false;
  openError_ = 0;
}

}  // namespace zor::persons
