#include "platform/files.h"

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/cp437.h"
#include "platform/data_files.h"

namespace zor::platform {

namespace {

FileFaultHook g_hook;
std::uint64_t g_count = 0;

constexpr long kMsdosSuperMagic = 0x4d44;  // FAT file systems (vfat, msdos)

// The files hold answers on health, politics and sexuality: a file the
// programs create is for its owner alone, whatever the umask says.
constexpr mode_t kPrivateMode = 0600;

FileResult Ok() { return {}; }
FileResult Err(int e) { return FileResult{e == 0 ? EIO : e}; }

// write(2) of the whole buffer, each call counted by the fault hook.
int WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (const int e = detail::FileFault(FileOp::Write)) return e;
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int SyncFd(int fd) {
  if (const int e = detail::FileFault(FileOp::Sync)) return e;
  if (::fsync(fd) != 0) return errno;
  return 0;
}

// Opens a plain file, never a FIFO, device or directory (non-blocking, so a
// FIFO of that name fails instead of hanging). 0 or the error.
int OpenRegularFile(const std::string& path, int flags, int& fd, struct stat& st) {
  fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, kPrivateMode);
  if (fd < 0) return errno;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int e = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    fd = -1;
    return e;
  }
  return 0;
}

// The directory is synced so that the rename itself survives a power cut.
// Its error does not undo a rename that has happened; it is reported.
int SyncDirectory(const std::string& dir) {
  const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return 0;  // nothing we could do about it
  const int e = SyncFd(dfd);
  ::close(dfd);
  return e;
}

int SyncCurrentDirectory() { return SyncDirectory(""); }

// The file a name finally stands for: the name itself, or the target of the
// symbolic link(s) it is (resolved relative to the link's own directory).
std::string LinkTarget(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 16; ++hops) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::string target(4096, '\0');
    const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return current;
    target.resize(static_cast<std::size_t>(n));
    if (target[0] != '/') {
      const std::size_t slash = current.rfind('/');
      if (slash != std::string::npos) target = current.substr(0, slash + 1) + target;
    }
    current = target;
  }
  return current;
}

// Directory ("" for the current one) and base name of a path.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {std::string(), path};
  return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

std::string TemporaryPrefix(const std::string& base) { return "." + base + ".zor-"; }

// Temporary files of this name left by processes that no longer run (killed
// in the middle of a replace). The live file of a running program stays.
void RemoveStaleTemporaries(const std::string& dir, const std::string& base) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return;
  const std::string prefix = TemporaryPrefix(base);
  while (const dirent* entry = ::readdir(d)) {
    const std::string_view name(entry->d_name);
    if (!name.starts_with(prefix)) continue;
    const std::string_view rest = name.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos) continue;
    pid_t pid = 0;
    bool digits = true;
    for (const char c : rest.substr(0, dash)) {
      if (c < '0' || c > '9' || pid > 100000000) digits = false;
      else pid = pid * 10 + (c - '0');
    }
    if (!digits || pid <= 0 || pid == ::getpid()) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to know
    (void)::unlinkat(::dirfd(d), entry->d_name, 0);
  }
  ::closedir(d);
}

// Where no temporary file can be made (a read-only directory), a file of one
// small record is still saved by writing it over in place.
FileResult RewriteInPlace(const std::string& path, std::string_view bytes) {
  int fd = -1;
  struct stat st {};
  if (const int e = OpenRegularFile(path, O_WRONLY | O_TRUNC, fd, st)) return Err(e);
  int e = WriteAll(fd, bytes);
  if (e == 0) e = SyncFd(fd);
  if (::close(fd) != 0 && e == 0) e = errno;
  return e == 0 ? Ok() : Err(e);
}

}  // namespace

namespace detail {
int FileFault(FileOp op) {
  ++g_count;
  if (!g_hook) return 0;
  return g_hook(op, g_count);
}
}  // namespace detail

void SetFileFaultHook(FileFaultHook hook) {
  g_hook = std::move(hook);
  g_count = 0;
}

std::uint64_t FileOpCount() { return g_count; }

void FailNthFileOp(std::uint64_t n, int error) {
  SetFileFaultHook([n, error](FileOp, std::uint64_t number) { return number == n ? error : 0; });
}

void KillAtNthFileOp(std::uint64_t n, std::function<void()> kill) {
  SetFileFaultHook([n, kill = std::move(kill)](FileOp, std::uint64_t number) {
    if (number == n) kill();
    return 0;
  });
}

bool ValidFileName(std::string_view cp437Name) {
  if (cp437Name.empty() || cp437Name == "." || cp437Name == "..") return false;
  return cp437Name.find('/') == std::string_view::npos && cp437Name.find('\0') == std::string_view::npos;
}

std::string HostPath(std::string_view cp437Name) {
  if (!ValidFileName(cp437Name)) return {};
  // Printable ASCII stays as it is; the rest goes through the screen glyphs,
  // so "DRÜCKER.PRN" becomes the UTF-8 name a Linux user would type.
  std::string path;
  for (const char c : cp437Name) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F) path += c;
    else AppendUtf8(path, kCp437Unicode[b]);
  }
  return path;
}

bool FileExists(std::string_view cp437Name) {
  const std::string path = HostPath(cp437Name);
  struct stat st {};
  return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool IsDirectory(std::string_view cp437Name) {
  const std::string path = HostPath(cp437Name);
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FileResult ReplaceFile(std::string_view cp437Name, std::string_view bytes, ReplaceMode mode) {
  const std::string named = HostPath(cp437Name);
  if (named.empty()) return Err(EINVAL);
  // A link is rewritten at its target; replacing the link itself would turn
  // it into a plain file and leave the real one stale.
  const std::string path = LinkTarget(named);
  const auto [dir, base] = SplitPath(path);

  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  const bool regular = exists && S_ISREG(st.st_mode);
  if (exists && S_ISDIR(st.st_mode)) return Err(EISDIR);
  // What a truncating open would have refused, a rename must not do either.
  if (regular && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return Err(errno);

  RemoveStaleTemporaries(dir, base);
  // Beside the target, so the rename stays within one file system; the name
  // says which process made it, so that leftovers of a killed one can be told
  // from the live file of another program working in the same directory.
  std::string temp = (dir.empty() ? std::string() : dir + "/") + TemporaryPrefix(base) +
                     std::to_string(::getpid()) + "-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    const int e = errno;
    if (mode == ReplaceMode::kInPlaceWhenNoTemporary && regular) return RewriteInPlace(path, bytes);
    return Err(e);
  }
  int e = 0;
  if (::fchmod(fd, regular ? (st.st_mode & 07777) : kPrivateMode) != 0) e = errno;
  if (e == 0 && regular && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
    (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);  // at least the group, for a shared folder
  }
  if (e == 0) e = WriteAll(fd, bytes);
  if (e == 0) e = SyncFd(fd);
  if (::close(fd) != 0 && e == 0) e = errno;
  if (e == 0) {
    e = detail::FileFault(FileOp::Rename);
    if (e == 0 && ::rename(temp.c_str(), path.c_str()) != 0) e = errno;
  }
  if (e != 0) {
    ::unlink(temp.c_str());
    return Err(e);
  }
  // The new content is in place now; a failed directory sync is still
  // reported, as the rename may not survive a power cut.
  return FileResult{SyncDirectory(dir)};
}

bool CanReplaceFile(std::string_view cp437Name) {
  const std::string path = HostPath(cp437Name);
  if (path.empty()) return false;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return false;
    if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) return false;
  }
  return ::access(".", W_OK | X_OK) == 0;
}

FileResult AppendToFile(std::string_view cp437Name, std::string_view bytes) {
  const std::string path = HostPath(cp437Name);
  if (path.empty()) return Err(EINVAL);
  const bool existed = FileExists(cp437Name);
  int fd = -1;
  struct stat st {};
  if (const int e = OpenRegularFile(path, O_WRONLY | O_CREAT, fd, st)) return Err(e);
  const off_t oldSize = st.st_size;
  int e = 0;
  if (!existed && ::fchmod(fd, kPrivateMode) != 0) e = errno;
  if (e == 0 && ::lseek(fd, 0, SEEK_END) < 0) e = errno;
  if (e == 0) e = WriteAll(fd, bytes);
  if (e == 0) e = SyncFd(fd);
  if (e != 0) {
    // Leave no partial record behind.
    if (::ftruncate(fd, oldSize) == 0) ::fsync(fd);
  }
  if (::close(fd) != 0 && e == 0) e = errno;
  if (e == 0 && !existed) e = SyncCurrentDirectory();
  return e == 0 ? Ok() : Err(e);
}

std::FILE* OpenFileForReading(std::string_view cp437Name, int* error) {
  const std::string path = ReadPath(cp437Name);
  int fd = -1;
  struct stat st {};
  int e = path.empty() ? EINVAL : OpenRegularFile(path, O_RDONLY, fd, st);
  std::FILE* f = nullptr;
  if (e == 0) {
    // Opened without blocking so that a FIFO cannot hang us; a plain file
    // reads as usual from here on.
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    f = ::fdopen(fd, "rb");
    if (f == nullptr) {
      e = errno;
      ::close(fd);
    }
  }
  if (error != nullptr) *error = e;
  return f;
}

FileResult ReadWholeFile(std::string_view cp437Name, std::string& bytes) {
  bytes.clear();
  const std::string path = ReadPath(cp437Name);
  if (path.empty()) return Err(EINVAL);
  int fd = -1;
  struct stat st {};
  if (const int e = OpenRegularFile(path, O_RDONLY, fd, st)) return Err(e);
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      ::close(fd);
      bytes.clear();
      return Err(e);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return Ok();
}

FileResult ReadOnlyFile::Open(std::string_view cp437Name) {
  Close();
  const std::string path = ReadPath(cp437Name);
  if (path.empty()) return Err(EINVAL);
  struct stat st {};
  if (const int e = OpenRegularFile(path, O_RDONLY, fd_, st)) return Err(e);
  return Ok();
}

FileResult ReadOnlyFile::ReadAt(std::uint64_t offset, std::size_t count, std::string& bytes) {
  bytes.clear();
  if (fd_ < 0) return Err(EBADF);
  if (offset > static_cast<std::uint64_t>(INT64_MAX)) return Ok();
  bytes.resize(count);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd_, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      bytes.clear();
      return Err(e);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return Ok();
}

std::uint64_t ReadOnlyFile::Size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

void ReadOnlyFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

FileResult TruncateFile(std::string_view cp437Name, std::uint64_t size) {
  const std::string path = HostPath(cp437Name);
  if (path.empty()) return Err(EINVAL);
  int fd = -1;
  struct stat st {};
  int e = OpenRegularFile(path, O_WRONLY, fd, st);
  if (e != 0) return Err(e);
  if (static_cast<std::uint64_t>(st.st_size) > size) {
    e = detail::FileFault(FileOp::Write);
    if (e == 0 && ::ftruncate(fd, static_cast<off_t>(size)) != 0) e = errno;
    if (e == 0) e = SyncFd(fd);
  }
  if (::close(fd) != 0 && e == 0) e = errno;
  return e == 0 ? Ok() : Err(e);
}

void SetHiddenAttribute(std::string_view cp437Name) {
  constexpr std::uint32_t kHidden = 2;
  const std::string path = HostPath(cp437Name);
  if (path.empty()) return;
  struct statfs fs {};
  if (::statfs(path.c_str(), &fs) == 0 && fs.f_type == kMsdosSuperMagic) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
      std::uint32_t attr = kHidden;
      (void)::ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &attr);
      ::close(fd);
    }
    return;
  }
  // Samba's form of the attribute: "0x" + hex digits, with its NUL.
  static const char kValue[] = "0x2";
  (void)::setxattr(path.c_str(), "user.DOSATTRIB", kValue, sizeof kValue, 0);
}

int ReadDosAttributes(std::string_view cp437Name) {
  const std::string path = HostPath(cp437Name);
  if (path.empty()) return -1;
  struct statfs fs {};
  if (::statfs(path.c_str(), &fs) == 0 && fs.f_type == kMsdosSuperMagic) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    std::uint32_t attr = 0;
    const int r = ::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attr);
    ::close(fd);
    return r == 0 ? static_cast<int>(attr) : -1;
  }
  char value[64] = {};
  const ssize_t n = ::getxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value);
  if (n <= 0) return -1;
  return DosAttributesOf(std::string_view(value, static_cast<std::size_t>(n)));
}

int DosAttributesOf(std::string_view value) {
  // "0x" and hex digits (Samba ends them with a NUL).
  if (value.substr(0, 2) != "0x") return -1;
  int attributes = 0;
  std::size_t i = 2;
  for (; i < value.size(); ++i) {
    const char c = value[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) break;
    if (attributes > 0xFFFF) return -1;  // far beyond the eight DOS attribute bits
    attributes = attributes * 16 + digit;
  }
  return i == 2 ? -1 : attributes;
}

}  // namespace zor::platform
