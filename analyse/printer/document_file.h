// A PDF or UTF-8 text file that a print job writes: created where the name
// says (a name as typed, with folders), for its owner only; an existing
// file is written anew only when it is a regular file of the same owner,
// and a symbolic link is not followed. A job that fails removes what it
// wrote, so that no torn PDF is taken for a printout.
#pragma once

#include <string>
#include <string_view>

namespace zor::printer {

class DocumentFile {
 public:
  DocumentFile() = default;
  ~DocumentFile() { Discard(); }
  DocumentFile(const DocumentFile&) = delete;
  DocumentFile& operator=(const DocumentFile&) = delete;
  DocumentFile(DocumentFile&& other) noexcept { *this = std::move(other); }
  DocumentFile& operator=(DocumentFile&& other) noexcept;

  // Whether the name stands for something that is there and no directory.
  static bool Exists(std::string_view cp437Name);

  // 0, or the errno value (EINVAL for a name that names no file, EISDIR for
  // a directory, ELOOP for a link, EEXIST for a file of another owner).
  int Create(std::string_view cp437Name);
  int Descriptor() const { return fd_; }
  // Writes all of bytes; 0 or the errno value.
  int Write(std::string_view bytes);
  // Flushes to the disk and closes; 0 or the errno value.
  int Finish();
  // Closes and removes the file when it is still open.
  void Discard();

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace zor::printer
