// A PDF or UTF-8 text file that a print job writes, under the name as typed
// (folders included), by the rules of the platform's printer files: a new
// file for its owner only, never a link of someone else's, a device or
// another owner's file. A job that fails removes what it wrote, so that no
// torn PDF is taken for a printout.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace zor::printer {

class DocumentFile {
 public:
  DocumentFile() = default;
  ~DocumentFile() { Discard(); }
  DocumentFile(const DocumentFile&) = delete;
  DocumentFile& operator=(const DocumentFile&) = delete;

  // Whether the name stands for something that is there and no directory.
  static bool Exists(std::string_view cp437Name);
  // Whether what the name stands for (the link itself, for a link) belongs
  // to another user, so that no print job may write it.
  static bool BelongsToAnotherUser(std::string_view cp437Name);

  // 0, or the errno value of OutputFile::OpenUserPath.
  int Create(std::string_view cp437Name);
  int Descriptor() const { return file_.Descriptor(); }
  // Writes all of bytes; 0 or the errno value.
  int Write(std::string_view bytes);
  // Flushes to the disk and closes; 0 or the errno value (the file is
  // removed then).
  int Finish();
  // Closes and removes the file when it is still open.
  void Discard();

 private:
  platform::OutputFile file_;
  std::string path_;
};

}  // namespace zor::printer
