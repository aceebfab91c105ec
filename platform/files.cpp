#include "platform/files.h"

#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <cstdlib>
#include <algorithm>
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

// The whole buffer through write(2), or pwrite(2) at the offset when one is
// given; each call counted by the fault hook.
int WriteWhole(int fd, const std::uint64_t* offset, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (const int e = detail::FileFault(FileOp::Write)) return e;
    const ssize_t n = offset ? ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(*offset + done))
                             : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int WriteAll(int fd, std::string_view bytes) { return WriteWhole(fd, nullptr, bytes); }
int PwriteAll(int fd, std::uint64_t offset, std::string_view bytes) { return WriteWhole(fd, &offset, bytes); }

// Up to count bytes at the offset; fewer at the end of the file.
int ReadFully(int fd, std::uint64_t offset, std::size_t count, std::string& bytes) {
  bytes.resize(count);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      bytes.clear();
      return e;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return 0;
}

int SyncFd(int fd) {
  if (const int e = detail::FileFault(FileOp::Sync)) return e;
  if (::fsync(fd) != 0) return errno;
  return 0;
}

// Opens a plain file for reading, never a FIFO, device or directory
// (non-blocking, so a FIFO of that name fails instead of hanging). 0 or the error.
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

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// A directory held open, so that the check of a name and the write to it
// both happen in the same directory, whatever is renamed meanwhile. Opened
// for reading where it may be (to sync and list it), else as a path only.
int OpenDirectoryAt(int at, const std::string& path) {
  const char* p = path.empty() ? "." : path.c_str();
  int fd = ::openat(at, p, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) fd = ::openat(at, p, O_PATH | O_DIRECTORY | O_CLOEXEC);
  return fd;
}

// The directory is synced so that a rename or a new entry survives a power
// cut. Its error does not undo what has happened; it is reported.
int SyncDirectory(int dirFd) {
  const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;  // a directory we may not read: nothing we could do about it
  const int e = SyncFd(fd);
  ::close(fd);
  return e;
}

// Directory part ("" for none) and last component of a link's target.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {std::string(), path};
  return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

// Where a write of a name of the current directory goes: the directory that
// holds the entry (held open) and the entry's name in it. A symbolic link is
// followed only when the user running the program owns it and, in the end,
// a regular file of the user's own; any other link, and any entry that is no
// regular file, is refused before anything is opened for writing.
struct WriteTarget {
  int dir = -1;
  std::string name;
  bool exists = false;
  bool viaLink = false;
  struct stat st {};
  WriteTarget() = default;
  WriteTarget(const WriteTarget&) = delete;
  WriteTarget& operator=(const WriteTarget&) = delete;
  ~WriteTarget() { CloseFd(dir); }
};

constexpr int kLinkHops = 8;

// folder: the (host) path of the folder that holds the name, "" for the
// current directory; it is taken as the user typed it.
int ResolveWriteTarget(std::string_view cp437Name, WriteTarget& t, const std::string& folder = std::string()) {
  t.name = HostPath(cp437Name);
  if (t.name.empty()) return EINVAL;
  CloseFd(t.dir);
  t.dir = OpenDirectoryAt(AT_FDCWD, folder);
  if (t.dir < 0) return errno;
  t.exists = false;
  t.viaLink = false;
  for (int hop = 0; hop <= kLinkHops; ++hop) {
    if (::fstatat(t.dir, t.name.c_str(), &t.st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return errno;
      // A link to nothing would create a file wherever it points.
      return t.viaLink ? ELOOP : 0;
    }
    if (S_ISLNK(t.st.st_mode)) {
      if (t.st.st_uid != ::geteuid()) return ELOOP;  // planted by someone else
      std::string target(4096, '\0');
      const ssize_t n = ::readlinkat(t.dir, t.name.c_str(), target.data(), target.size());
      if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return ELOOP;
      target.resize(static_cast<std::size_t>(n));
      auto [dir, base] = SplitPath(target);
      if (base.empty() || base == "." || base == "..") return ELOOP;
      const int next = OpenDirectoryAt(t.dir, dir);
      if (next < 0) return errno;
      CloseFd(t.dir);
      t.dir = next;
      t.name = std::move(base);
      t.viaLink = true;
      continue;
    }
    if (S_ISDIR(t.st.st_mode)) return EISDIR;
    if (!S_ISREG(t.st.st_mode)) return EINVAL;            // device, FIFO, socket
    if (t.viaLink && t.st.st_uid != ::geteuid()) return ELOOP;  // another's file
    t.exists = true;
    return 0;
  }
  return ELOOP;
}

// Whether the open file is still what the target named: a regular file,
// the same one where it existed before.
int CheckOpenedTarget(int fd, const WriteTarget& t) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  if (t.exists && (st.st_dev != t.st.st_dev || st.st_ino != t.st.st_ino)) return EAGAIN;
  if (t.viaLink && st.st_uid != ::geteuid()) return ELOOP;
  return 0;
}

// Opens the resolved target for writing (O_WRONLY or O_RDWR, maybe
// O_APPEND); a missing one is created for its owner alone. Never truncates.
int OpenWriteTarget(const WriteTarget& t, int flags, bool create, int& fd) {
  fd = -1;
  if (!t.exists && !create) return ENOENT;
  int all = flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (!t.exists) all |= O_CREAT | O_EXCL;
  fd = ::openat(t.dir, t.name.c_str(), all, kPrivateMode);
  if (fd < 0) return errno;
  if (const int e = CheckOpenedTarget(fd, t)) {
    // A file this call created stays a file of nobody's choosing: it goes.
    CloseFd(fd);
    return e;
  }
  if (!t.exists && ::fchmod(fd, kPrivateMode) != 0) {
    const int e = errno;
    (void)::unlinkat(t.dir, t.name.c_str(), 0);
    CloseFd(fd);
    return e;
  }
  (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return 0;
}

// Resolves and opens, again when the entry changed between the two (a file
// created or replaced by another program at that moment).
int OpenForWrite(std::string_view cp437Name, int flags, bool create, WriteTarget& t, int& fd,
                 const std::string& folder = std::string(), bool ownFileOnly = false) {
  int e = 0;
  for (int tries = 0; tries < 3; ++tries) {
    if ((e = ResolveWriteTarget(cp437Name, t, folder)) != 0) return e;
    if (ownFileOnly && t.exists && t.st.st_uid != ::geteuid()) return EEXIST;
    e = OpenWriteTarget(t, flags, create, fd);
    if (e != EEXIST && e != EAGAIN && e != ELOOP) return e;
    if (e == ELOOP && t.exists) return e;  // a link appeared in place of the file
  }
  return e;
}

std::string TemporaryPrefix(const std::string& base) { return "." + base + ".zor-"; }

// A temporary file is live while the program writing it holds a lock on
// it; one that can be locked is a leftover of a killed program. A process id
// alone would not tell: it may belong to another PID namespace, or be in use
// again. (A file just created and not yet locked is still empty and new.)
constexpr int kFreshSeconds = 5;

bool IsLeftover(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
  if (st.st_size > 0) return true;
  return ::time(nullptr) - st.st_ctime > kFreshSeconds;
}

void RemoveStaleTemporaries(int dirFd, const std::string& base) {
  const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return;
  DIR* d = ::fdopendir(listFd);
  if (d == nullptr) {
    ::close(listFd);
    return;
  }
  const std::string prefix = TemporaryPrefix(base);
  while (const dirent* entry = ::readdir(d)) {
    if (!std::string_view(entry->d_name).starts_with(prefix)) continue;
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    if (IsLeftover(fd)) (void)::unlinkat(dirFd, entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(d);
}

// A new temporary file beside the target, locked at once (see IsLeftover).
int CreateTemporary(const WriteTarget& t, std::string& name, int& fd) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int tries = 0; tries < 100; ++tries) {
    std::uint64_t r = 0;
    if (::getentropy(&r, sizeof r) != 0) r = static_cast<std::uint64_t>(::random()) ^ (static_cast<std::uint64_t>(::getpid()) << 32);
    std::string suffix;
    for (int i = 0; i < 6; ++i, r /= 62) suffix += kLetters[r % 62];
    name = TemporaryPrefix(t.name) + std::to_string(::getpid()) + "-" + suffix;
    fd = ::openat(t.dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateMode);
    if (fd >= 0) {
      (void)::flock(fd, LOCK_EX);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// Extended attributes of the old file (its ACL among them, where the file
// system keeps one) are carried over to the new one. Whatever cannot be
// copied (not supported, not permitted) is left out quietly.
void CopyExtendedAttributes(int from, int to) {
  std::string names(4096, '\0');
  ssize_t n = ::flistxattr(from, names.data(), names.size());
  if (n < 0 && errno == ERANGE) {
    n = ::flistxattr(from, nullptr, 0);
    if (n <= 0) return;
    names.resize(static_cast<std::size_t>(n));
    n = ::flistxattr(from, names.data(), names.size());
  }
  if (n <= 0) return;
  names.resize(static_cast<std::size_t>(n));
  std::string value;
  for (std::size_t at = 0; at < names.size();) {
    const char* key = names.c_str() + at;
    at += std::strlen(key) + 1;
    const ssize_t size = ::fgetxattr(from, key, nullptr, 0);
    if (size < 0) continue;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::fgetxattr(from, key, value.data(), value.size());
    if (got < 0) continue;
    (void)::fsetxattr(to, key, value.data(), static_cast<std::size_t>(got), 0);
  }
}

// Where no temporary file can be made (a read-only directory), a file of one
// small record is still saved by writing it over in place: the new bytes
// over the old, then the file cut to their length, so that a kill at any
// point leaves the old or the new record, never an empty file.
FileResult RewriteInPlace(const WriteTarget& t, std::string_view bytes) {
  int fd = -1;
  if (const int e = OpenWriteTarget(t, O_WRONLY, false, fd)) return Err(e);
  int e = WriteAll(fd, bytes);
  if (e == 0) {
    e = detail::FileFault(FileOp::Write);
    if (e == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) e = errno;
  }
  if (e == 0) e = SyncFd(fd);
  if (::close(fd) != 0 && e == 0) e = errno;
  return e == 0 ? Ok() : Err(e);
}

// The rename puts the new file in place of a regular file or of nothing,
// never of anything else that appeared there meanwhile.
int RenameIntoPlace(const WriteTarget& t, const std::string& temp) {
  if (const int e = detail::FileFault(FileOp::Rename)) return e;
  struct stat now {};
  if (::fstatat(t.dir, t.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0) {
    if (!S_ISREG(now.st_mode)) return S_ISDIR(now.st_mode) ? EISDIR : EINVAL;
  } else if (errno == ENOENT) {
    if (::renameat2(t.dir, temp.c_str(), t.dir, t.name.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
  }
  if (::renameat(t.dir, temp.c_str(), t.dir, t.name.c_str()) != 0) return errno;
  return 0;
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

struct Replacement::Target {
  WriteTarget t;
  bool noTemporary = false;  // the folder takes no temporary file
};

Replacement::~Replacement() { Abort(); }

FileResult Replacement::Begin(std::string_view cp437Name) {
  Abort();
  target_ = new Target;
  WriteTarget& t = target_->t;
  if (const int e = ResolveWriteTarget(cp437Name, t)) return Err(e);
  // What a truncating open would have refused, a rename must not do either.
  if (t.exists && ::faccessat(t.dir, t.name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) return Err(errno);

  RemoveStaleTemporaries(t.dir, t.name);
  // Beside the target, so the rename stays within one file system.
  if (const int e = CreateTemporary(t, temp_, fd_)) {
    target_->noTemporary = true;
    return Err(e);
  }
  if (t.exists) {
    if (::fchown(fd_, t.st.st_uid, t.st.st_gid) != 0) {
      (void)::fchown(fd_, static_cast<uid_t>(-1), t.st.st_gid);  // at least the group, for a shared folder
    }
    int e = 0;
    if (::fchmod(fd_, t.st.st_mode & 07777) != 0) e = errno;
    const int old = ::openat(t.dir, t.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (old >= 0) {
      if (CheckOpenedTarget(old, t) == 0) CopyExtendedAttributes(old, fd_);
      ::close(old);
    }
    if (e != 0) {
      Abort();
      return Err(e);
    }
  }
  return Ok();
}

namespace {
constexpr std::size_t kReplaceBuffer = 1 << 16;
}

FileResult Replacement::Write(std::string_view bytes) {
  if (fd_ < 0) return Err(EBADF);
  if (buffer_.size() + bytes.size() <= kReplaceBuffer) {
    buffer_.append(bytes);
    return Ok();
  }
  int e = buffer_.empty() ? 0 : WriteAll(fd_, buffer_);
  buffer_.clear();
  if (e == 0) {
    if (bytes.size() >= kReplaceBuffer) e = WriteAll(fd_, bytes);
    else buffer_.append(bytes);
  }
  if (e != 0) Abort();
  return FileResult{e};
}

FileResult Replacement::CopyFrom(const ReadOnlyFile& from, std::uint64_t offset, std::uint64_t length) {
  if (fd_ < 0 || from.fd_ < 0) return Err(EBADF);
  int e = buffer_.empty() ? 0 : WriteAll(fd_, buffer_);
  buffer_.clear();
  constexpr std::uint64_t kPiece = 8u << 20;
  auto in = static_cast<loff_t>(offset);
  bool kernelCopy = true;
  std::string piece;
  while (e == 0 && length > 0) {
    const std::size_t want = static_cast<std::size_t>(std::min(length, kPiece));
    if ((e = detail::FileFault(FileOp::Write)) != 0) break;
    ssize_t n = -1;
    if (kernelCopy) {
      n = ::copy_file_range(from.fd_, &in, fd_, nullptr, want, 0);
      if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) kernelCopy = false;
    }
    if (!kernelCopy) {
      if ((e = ReadFully(from.fd_, static_cast<std::uint64_t>(in), want, piece)) != 0) break;
      if (piece.empty()) break;
      if ((e = WriteAll(fd_, piece)) != 0) break;
      n = static_cast<ssize_t>(piece.size());
      in += n;
    } else if (n < 0) {
      if (errno == EINTR) continue;
      e = errno;
      break;
    }
    if (n == 0) break;  // the end of the other file
    length -= static_cast<std::uint64_t>(n);
    // The disk starts writing what is copied while the copy goes on, so that
    // the sync at the end has less left to wait for.
    (void)::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  if (e != 0) Abort();
  return FileResult{e};
}

FileResult Replacement::Commit() {
  if (fd_ < 0) return Err(EBADF);
  const WriteTarget& t = target_->t;
  int e = buffer_.empty() ? 0 : WriteAll(fd_, buffer_);
  if (e == 0) e = SyncFd(fd_);
  if (e == 0) e = RenameIntoPlace(t, temp_);
  // Closed only now: up to the rename the lock marks the file as live.
  if (::close(fd_) != 0 && e == 0) e = errno;
  fd_ = -1;
  if (e != 0) {
    (void)::unlinkat(t.dir, temp_.c_str(), 0);
    Abort();
    return Err(e);
  }
  // The new content is in place now; a failed directory sync is still
  // reported, as the rename may not survive a power cut.
  const int synced = SyncDirectory(t.dir);
  Abort();
  return FileResult{synced};
}

void Replacement::Abort() {
  if (fd_ >= 0 && target_ != nullptr) {
    (void)::unlinkat(target_->t.dir, temp_.c_str(), 0);
    ::close(fd_);
  }
  fd_ = -1;
  buffer_.clear();
  buffer_.shrink_to_fit();
  delete target_;
  target_ = nullptr;
}

FileResult ReplaceFile(std::string_view cp437Name, std::string_view bytes, ReplaceMode mode) {
  Replacement r;
  if (const FileResult begun = r.Begin(cp437Name); !begun) {
    if (mode == ReplaceMode::kInPlaceWhenNoTemporary && r.target_ != nullptr && r.target_->noTemporary &&
        r.target_->t.exists) {
      return RewriteInPlace(r.target_->t, bytes);
    }
    return begun;
  }
  if (const FileResult w = r.Write(bytes); !w) return w;
  return r.Commit();
}

bool CanReplaceFile(std::string_view cp437Name) {
  WriteTarget t;
  if (ResolveWriteTarget(cp437Name, t) != 0) return false;
  if (t.exists) {
    if ((t.st.st_mode & 0222) == 0) return false;
    if (::faccessat(t.dir, t.name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) return false;
  }
  return ::faccessat(t.dir, ".", W_OK | X_OK, AT_EACCESS) == 0;
}

int NewFileError() { return ::faccessat(AT_FDCWD, ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno; }

bool FileIsWritable(std::string_view cp437Name) {
  WriteTarget t;
  if (ResolveWriteTarget(cp437Name, t) != 0 || !t.exists) return false;
  return (t.st.st_mode & 0222) != 0 && ::faccessat(t.dir, t.name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0;
}

FileResult AppendToFile(std::string_view cp437Name, std::string_view bytes) {
  OutputFile out;
  if (const FileResult r = out.Open(cp437Name, OutputMode::kAppend); !r) return r;
  const FileResult written = out.Write(bytes);
  FileResult r = written ? out.Sync() : written;
  if (!r) {
    // Leave no partial record behind.
    if (::ftruncate(out.Descriptor(), static_cast<off_t>(out.OpenedSize())) == 0) ::fsync(out.Descriptor());
  }
  const FileResult closed = out.Close();
  return r ? closed : r;
}

bool SplitUserPath(std::string_view cp437Path, std::string& folder, std::string& name) {
  const std::size_t slash = cp437Path.rfind('/');
  name = std::string(slash == std::string_view::npos ? cp437Path : cp437Path.substr(slash + 1));
  folder.clear();
  if (!ValidFileName(name) || cp437Path.find('\0') != std::string_view::npos) return false;
  if (slash == std::string_view::npos) return true;
  // Each folder name as HostPath turns a name into the one a user types.
  std::string_view rest = cp437Path.substr(0, slash);
  if (rest.empty()) folder = "/";
  while (!rest.empty()) {
    const std::size_t next = rest.find('/');
    const std::string_view part = rest.substr(0, next);
    if (part.empty() || part == "." || part == "..") folder += part;
    else folder += HostPath(part);
    if (next == std::string_view::npos) break;
    folder += '/';
    rest.remove_prefix(next + 1);
  }
  return true;
}

FileResult OutputFile::Open(std::string_view cp437Name, OutputMode mode) { return OpenIn("", cp437Name, mode, false); }

FileResult OutputFile::OpenUserPath(std::string_view cp437Path, OutputMode mode) {
  std::string folder, name;
  if (!SplitUserPath(cp437Path, folder, name)) return Err(EINVAL);
  return OpenIn(folder, name, mode, true);
}

FileResult OutputFile::OpenIn(const std::string& folder, std::string_view cp437Name, OutputMode mode,
                              bool ownFileOnly) {
  (void)Close();
  WriteTarget t;
  const int flags = mode == OutputMode::kUpdate ? O_RDWR : O_WRONLY | (mode == OutputMode::kAppend ? O_APPEND : 0);
  if (const int e = OpenForWrite(cp437Name, flags, mode != OutputMode::kUpdate, t, fd_, folder, ownFileOnly)) return Err(e);
  dir_ = t.dir;
  t.dir = -1;
  name_ = t.name;
  struct stat st {};
  openedSize_ = ::fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  int e = 0;
  if (mode == OutputMode::kTruncate && openedSize_ > 0 && ::ftruncate(fd_, 0) != 0) e = errno;
  // A new entry in the directory must survive a power cut as well.
  if (e == 0 && !t.exists) e = SyncDirectory(t.dir);
  if (e != 0) {
    (void)Close();
    return Err(e);
  }
  if (mode == OutputMode::kTruncate) openedSize_ = 0;
  return Ok();
}

FileResult OutputFile::ReadAt(std::uint64_t offset, std::size_t count, std::string& bytes) {
  bytes.clear();
  if (fd_ < 0) return Err(EBADF);
  return FileResult{ReadFully(fd_, offset, count, bytes)};
}

FileResult OutputFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
  if (fd_ < 0) return Err(EBADF);
  return FileResult{PwriteAll(fd_, offset, bytes)};
}

std::uint64_t OutputFile::Size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

bool OutputFile::StillNamed() const {
  struct stat mine {};
  struct stat named {};
  if (fd_ < 0 || ::fstat(fd_, &mine) != 0) return false;
  if (::fstatat(dir_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return false;
  return mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

FileResult OutputFile::Write(std::string_view bytes) {
  if (fd_ < 0) return Err(EBADF);
  return FileResult{WriteAll(fd_, bytes)};
}

FileResult OutputFile::Sync() {
  if (fd_ < 0) return Err(EBADF);
  return FileResult{SyncFd(fd_)};
}

FileResult OutputFile::Close() {
  CloseFd(dir_);
  if (fd_ < 0) return Ok();
  const int r = ::close(fd_);
  fd_ = -1;
  return r == 0 ? Ok() : Err(errno);
}

// --- Work files ------------------------------------------------------------------

namespace {

std::string WorkPrefix(std::string_view dataName, std::string_view kind) {
  return "." + HostPath(dataName) + "." + std::string(kind) + "-";
}

}  // namespace

FileResult WorkFile::Create(std::string_view dataName, std::string_view kind) {
  Close();
  if (HostPath(dataName).empty()) return Err(EINVAL);
  struct stat data {};
  const bool like = ::lstat(HostPath(dataName).c_str(), &data) == 0 && S_ISREG(data.st_mode);
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int tries = 0; tries < 100; ++tries) {
    std::uint64_t r = 0;
    if (::getentropy(&r, sizeof r) != 0) r = static_cast<std::uint64_t>(::random());
    std::string suffix;
    for (int i = 0; i < 6; ++i, r /= 62) suffix += kLetters[r % 62];
    name_ = WorkPrefix(dataName, kind) + std::to_string(::getpid()) + "-" + suffix;
    fd_ = ::open(name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateMode);
    if (fd_ >= 0) break;
    if (errno != EEXIST) return Err(errno);
  }
  if (fd_ < 0) return Err(EEXIST);
  (void)::flock(fd_, LOCK_EX);
  if (like) {
    (void)::fchown(fd_, static_cast<uid_t>(-1), data.st_gid);
    (void)::fchmod(fd_, data.st_mode & 0666);
  }
  // The new entry must survive a power cut with what it will hold.
  const int dir = OpenDirectoryAt(AT_FDCWD, "");
  int e = dir >= 0 ? SyncDirectory(dir) : 0;
  if (dir >= 0) ::close(dir);
  if (e != 0) {
    (void)Remove();
    return Err(e);
  }
  return Ok();
}

FileResult WorkFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
  if (fd_ < 0) return Err(EBADF);
  return FileResult{PwriteAll(fd_, offset, bytes)};
}

FileResult WorkFile::Sync() {
  if (fd_ < 0) return Err(EBADF);
  return FileResult{SyncFd(fd_)};
}

FileResult WorkFile::Remove() {
  if (fd_ < 0) return Ok();
  const int e = ::unlink(name_.c_str()) == 0 ? 0 : errno;
  Close();
  return FileResult{e};
}

void WorkFile::Close() {
  CloseFd(fd_);
}

std::vector<LeftoverWorkFile> FindLeftoverWorkFiles(std::string_view dataName, std::string_view kind) {
  std::vector<LeftoverWorkFile> found;
  if (HostPath(dataName).empty()) return found;
  const std::string prefix = WorkPrefix(dataName, kind);
  DIR* d = ::opendir(".");
  if (d == nullptr) return found;
  while (const dirent* entry = ::readdir(d)) {
    if (!std::string_view(entry->d_name).starts_with(prefix)) continue;
    const int fd = ::openat(::dirfd(d), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    if (IsLeftover(fd)) {
      LeftoverWorkFile w{entry->d_name, {}};
      struct stat st {};
      if (::fstat(fd, &st) == 0 && ReadFully(fd, 0, static_cast<std::size_t>(st.st_size), w.bytes) == 0) {
        found.push_back(std::move(w));
      }
    }
    ::close(fd);
  }
  ::closedir(d);
  return found;
}

FileResult RemoveLeftoverWorkFile(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return Err(EINVAL);
  return ::unlink(name.c_str()) == 0 ? Ok() : Err(errno);
}

// --- Lock files --------------------------------------------------------------------

FileResult LockFile::Open(std::string_view cp437Name, std::string_view modeLike) {
  Close();
  const std::string path = HostPath(cp437Name);
  if (path.empty()) return Err(EINVAL);
  struct stat like {};
  const std::string likePath = HostPath(modeLike);
  const bool hasLike = !likePath.empty() && ::lstat(likePath.c_str(), &like) == 0 && S_ISREG(like.st_mode);
  const int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  bool created = false;
  fd_ = ::open(path.c_str(), flags);
  if (fd_ < 0 && errno == ENOENT) {
    fd_ = ::open(path.c_str(), flags | O_CREAT | O_EXCL, kPrivateMode);
    created = fd_ >= 0;
    if (fd_ < 0 && errno == EEXIST) fd_ = ::open(path.c_str(), flags);
  }
  if (fd_ < 0) return Err(errno);
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    Close();
    return Err(EINVAL);
  }
  // A lock file made before the data file had its mode (0600) follows the
  // data file's mode and group as soon as its owner opens it again, so that
  // every user who may write the data may lock.
  if (hasLike && (created || st.st_uid == ::geteuid())) {
    if (st.st_gid != like.st_gid) (void)::fchown(fd_, static_cast<uid_t>(-1), like.st_gid);
    if ((st.st_mode & 0666) != (like.st_mode & 0666) || created) (void)::fchmod(fd_, like.st_mode & 0666);
  }
  return Ok();
}

FileResult LockFile::OpenExisting(std::string_view cp437Name) {
  Close();
  const std::string path = HostPath(cp437Name);
  if (path.empty()) return Err(EINVAL);
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  fd_ = ::open(path.c_str(), O_RDWR | flags);
  if (fd_ < 0 && (errno == EACCES || errno == EROFS)) fd_ = ::open(path.c_str(), O_RDONLY | flags);
  if (fd_ < 0) return Err(errno);
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    Close();
    return Err(EINVAL);
  }
  return Ok();
}

int LockFile::TryLock(std::uint64_t start, std::uint64_t length, bool exclusive) {
  if (fd_ < 0) return EBADF;
  struct flock fl {};
  fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(start);
  fl.l_len = static_cast<off_t>(length);
  fl.l_pid = 0;  // required of open file description locks
  for (;;) {
    if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) return 0;
    if (errno == EINTR) continue;
    return errno == EACCES ? EAGAIN : errno;
  }
}

void LockFile::Unlock(std::uint64_t start, std::uint64_t length) {
  if (fd_ < 0) return;
  struct flock fl {};
  fl.l_type = F_UNLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(start);
  fl.l_len = static_cast<off_t>(length);
  fl.l_pid = 0;
  (void)::fcntl(fd_, F_OFD_SETLK, &fl);
}

void LockFile::Close() { CloseFd(fd_); }

bool ReadFileIdentity(std::string_view cp437Name, FileIdentity& identity) {
  const std::string path = HostPath(cp437Name);
  struct stat st {};
  if (path.empty() || ::lstat(path.c_str(), &st) != 0) return false;
  identity.device = st.st_dev;
  identity.inode = st.st_ino;
  identity.size = static_cast<std::uint64_t>(st.st_size);
  identity.changedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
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
  WriteTarget t;
  int fd = -1;
  if (const int e = OpenForWrite(cp437Name, O_WRONLY, false, t, fd)) return Err(e);
  int e = 0;
  if (static_cast<std::uint64_t>(t.st.st_size) > size) {
    e = detail::FileFault(FileOp::Write);
    if (e == 0 && ::ftruncate(fd, static_cast<off_t>(size)) != 0) e = errno;
    if (e == 0) e = SyncFd(fd);
  }
  if (::close(fd) != 0 && e == 0) e = errno;
  return e == 0 ? Ok() : Err(e);
}

namespace {

constexpr std::uint32_t kHiddenAttribute = 2;
// Samba's form of the attribute: "0x" + hex digits, with its NUL.
constexpr char kHiddenValue[] = "0x2";

// The regular file of that name, opened to read or set its attributes; the
// name itself, never where a link points.
int OpenForAttributes(std::string_view cp437Name) {
  const std::string path = HostPath(cp437Name);
  if (path.empty()) return -1;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool OnFatFileSystem(int fd) {
  struct statfs fs {};
  return ::fstatfs(fd, &fs) == 0 && fs.f_type == kMsdosSuperMagic;
}

}  // namespace

void SetHiddenAttribute(std::string_view cp437Name) {
  const int fd = OpenForAttributes(cp437Name);
  if (fd < 0) return;
  if (OnFatFileSystem(fd)) {
    std::uint32_t attr = kHiddenAttribute;
    (void)::ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &attr);
  } else {
    (void)::fsetxattr(fd, "user.DOSATTRIB", kHiddenValue, sizeof kHiddenValue, 0);
  }
  ::close(fd);
}

int ReadDosAttributes(std::string_view cp437Name) {
  const int fd = OpenForAttributes(cp437Name);
  if (fd < 0) return -1;
  int result = -1;
  if (OnFatFileSystem(fd)) {
    std::uint32_t attr = 0;
    if (::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attr) == 0) result = static_cast<int>(attr);
  } else {
    char value[64] = {};
    const ssize_t n = ::fgetxattr(fd, "user.DOSATTRIB", value, sizeof value);
    if (n > 0) result = DosAttributesOf(std::string_view(value, static_cast<std::size_t>(n)));
  }
  ::close(fd);
  return result;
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
