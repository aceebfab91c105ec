#include "analyse/printer/document_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/cp437.h"
#include "platform/files.h"

namespace zor::printer {

namespace {

std::string PathOf(std::string_view cp437Name) {
  if (cp437Name.empty() || cp437Name.find('\0') != std::string_view::npos) return {};
  return platform::Cp437ToUtf8(cp437Name);
}

}  // namespace

DocumentFile& DocumentFile::operator=(DocumentFile&& other) noexcept {
  if (this != &other) {
    Discard();
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

bool DocumentFile::Exists(std::string_view cp437Name) {
  const std::string path = PathOf(cp437Name);
  struct stat st {};
  return !path.empty() && ::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

int DocumentFile::Create(std::string_view cp437Name) {
  Discard();
  const std::string path = PathOf(cp437Name);
  if (path.empty()) return EINVAL;
  bool created = true;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {
    created = false;
    fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  }
  if (fd < 0) return errno;
  struct stat st {};
  int error = 0;
  if (::fstat(fd, &st) != 0) error = errno;
  else if (!S_ISREG(st.st_mode)) error = EINVAL;
  else if (st.st_uid != ::geteuid()) error = EEXIST;
  else if (created ? ::fchmod(fd, 0600) != 0 : ::ftruncate(fd, 0) != 0) error = errno;
  if (error != 0) {
    ::close(fd);
    return error;
  }
  ::fcntl(fd, F_SETFL, 0);  // blocking writes from here on
  fd_ = fd;
  path_ = path;
  return 0;
}

int DocumentFile::Write(std::string_view bytes) {
  if (fd_ < 0) return EBADF;
  while (!bytes.empty()) {
    if (const int fault = platform::detail::FileFault(platform::FileOp::Write); fault != 0) return fault;
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int DocumentFile::Finish() {
  if (fd_ < 0) return EBADF;
  int error = 0;
  if (::fsync(fd_) != 0 && errno != EINVAL) error = errno;
  if (::close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (error != 0) ::unlink(path_.c_str());
  path_.clear();
  return error;
}

void DocumentFile::Discard() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(path_.c_str());
  fd_ = -1;
  path_.clear();
}

}  // namespace zor::printer
