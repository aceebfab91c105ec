#include "analyse/printer/document_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zor::printer {

namespace {

// The host path of a typed name, for lstat and for removing what a failed
// job wrote.
std::string HostPathOf(std::string_view cp437Name) {
  std::string folder, name;
  if (!platform::SplitUserPath(cp437Name, folder, name)) return {};
  const std::string file = platform::HostPath(name);
  if (folder.empty()) return file;
  return folder.back() == '/' ? folder + file : folder + "/" + file;
}

}  // namespace

bool DocumentFile::Exists(std::string_view cp437Name) {
  const std::string path = HostPathOf(cp437Name);
  struct stat st {};
  return !path.empty() && ::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DocumentFile::BelongsToAnotherUser(std::string_view cp437Name) {
  const std::string path = HostPathOf(cp437Name);
  struct stat st {};
  return !path.empty() && ::lstat(path.c_str(), &st) == 0 && st.st_uid != ::geteuid();
}

int DocumentFile::Create(std::string_view cp437Name) {
  Discard();
  if (const platform::FileResult r = file_.OpenUserPath(cp437Name, platform::OutputMode::kTruncate); !r)
    return r.error;
  path_ = HostPathOf(cp437Name);
  return 0;
}

int DocumentFile::Write(std::string_view bytes) { return file_.Write(bytes).error; }

int DocumentFile::Finish() {
  if (!file_.IsOpen()) return EBADF;
  int error = file_.Sync().error;
  if (const int closed = file_.Close().error; error == 0) error = closed;
  if (error != 0) ::unlink(path_.c_str());
  path_.clear();
  return error;
}

void DocumentFile::Discard() {
  if (!file_.IsOpen()) return;
  (void)file_.Close();
  ::unlink(path_.c_str());
  path_.clear();
}

}  // namespace zor::printer
