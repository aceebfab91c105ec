// A record file read from the front a buffer at a time, so that a register of
// any size costs the same small memory; and single records fetched by their
// index. The file stays open: what a list shows is read from the file that
// was opened, even when another session replaces it meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace zor::persons {

class RecordStream {
 public:
  // Opens the file of records of recordSize bytes. False when it cannot be
  // opened; OpenError() then tells why (ENOENT when it is not there).
  bool Open(std::string_view cp437Name, std::size_t recordSize);
  bool IsOpen() const { return file_.IsOpen(); }
  int OpenError() const { return openError_; }

  // The next whole record; false at the end (a partial record at the end
  // is none) or at a read error, which Failed() then tells.
  bool Next(std::string_view& record);
  // The index (from 0) of the record Next gave last.
  std::uint32_t Index() const { return index_; }
  bool Failed() const { return failed_; }

  // The record at index; false when there is none or it cannot be read.
  bool ReadAt(std::uint32_t index, std::string& record);
  // Whole records in the file now, and whether a partial one follows them.
  std::uint32_t Count() const;
  bool HasPartialRecord() const;
  std::uint64_t Size() const { return file_.Size(); }
  const platform::ReadOnlyFile& File() const { return file_; }

  void Close();

 private:
  platform::ReadOnlyFile file_;
  std::size_t recordSize_ = 1;
  std::string buffer_;
  std::size_t at_ = 0;         // next record's offset in buffer_
  std::uint64_t offset_ = 0;   // file offset of buffer_
  std::uint32_t index_ = 0;
  std::uint32_t next_ = 0;
  bool failed_ = false;
  int openError_ = 0;
};

}  // namespace zor::persons
