// Files in the current directory, opened by plain CP437 name as the programs
// did on the PC. Every write of a file goes through these helpers: a
// whole-file replace is crash-safe (temporary file beside the target, write,
// fsync, rename over it, fsync the directory), so a killed process or a full
// disk leaves either the old or the new file, never a torn one.
//
// The fault hook at the end lets tests make any single write, fsync or rename
// of these helpers fail, or "kill" the process at that point.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zor::platform {

// Result of a file operation: ok, or the errno value of what failed
// (EINVAL for a name that cannot name a file in the current directory).
struct FileResult {
  int error = 0;
  bool ok() const { return error == 0; }
  explicit operator bool() const { return ok(); }
};

// Whether the CP437 name can name a file in the current directory: not
// empty, no '/' and no NUL, and not "." or "..".
bool ValidFileName(std::string_view cp437Name);

// The UTF-8 path of a CP437 name in the current directory; "" for a name
// that ValidFileName refuses.
std::string HostPath(std::string_view cp437Name);

// Whether the name exists in the current directory (any kind of entry).
bool FileExists(std::string_view cp437Name);
// Whether the name is a directory.
bool IsDirectory(std::string_view cp437Name);

// How a replace may save a file when no temporary file can be made beside it
// (a read-only directory holding a writable file).
enum class ReplaceMode {
  kCrashSafe,                // fail: the file holds records that must not be torn
  kInPlaceWhenNoTemporary,   // one small record: rewrite it in place instead
};

// What the writers below write to. Every write goes through a descriptor of
// the folder that holds the file (never a path checked first and used
// later), and only ever into a regular file or a name that is free: a
// device, FIFO or socket of that name is refused (EINVAL), a directory
// (EISDIR). A symbolic link is followed only when it belongs to the user
// running the program and ends at a regular file of that user; any other
// link (planted by someone else, to a device, to another's file, to
// nothing) is refused with ELOOP.

// Replaces the whole file with bytes, crash-safe. On failure the old file is
// untouched and the temporary file is removed — except when only the final
// sync of the directory fails: the new content is then in place, and the
// error is still reported. A file the user may not write is refused (EACCES)
// as a truncating open would refuse it; a link (as above) is rewritten at
// its target. A new file is readable and writable by its owner only; a
// replaced file keeps its mode, owner, group and extended attributes (ACLs
// among them) where the system allows it. Temporary files that killed
// programs left behind are removed; a live one is told by the lock its
// program holds on it.
FileResult ReplaceFile(std::string_view cp437Name, std::string_view bytes,
                       ReplaceMode mode = ReplaceMode::kCrashSafe);

// Whether ReplaceFile may put a file of that name in place as a create would
// find it: the name is free or an acceptable file (as above), a file already
// there is writable (a file without any write permission counts as
// read-only, even for root, as the DOS attribute did), and the folder takes
// the temporary file.
bool CanReplaceFile(std::string_view cp437Name);

// Why the current directory takes no new file: 0 when it does, else the
// errno value (EACCES or EPERM: no permission to write there, EROFS: a
// read-only file system, ENOENT: the directory has been removed).
int NewFileError();

// Whether the name is a file that a write may change: it exists, is an
// acceptable file (as above) and may be written by this user (a file without
// any write permission counts as read-only, even for root).
bool FileIsWritable(std::string_view cp437Name);

// Appends bytes at the end of the file (O_APPEND; created if missing, for
// its owner only), then fsyncs it. A failed append cuts the file back to its
// old length where it can.
FileResult AppendToFile(std::string_view cp437Name, std::string_view bytes);

enum class OutputMode {
  kTruncate,  // start empty: a new file, or an existing one cut to nothing
  kAppend,    // every write goes to the end (O_APPEND)
  kUpdate,    // an existing file, read and rewritten in place (never created)
};

// A file of the current directory opened for writing, for printer and
// export files and the appends of the data files: a new file is created for
// its owner only (0600, whatever the umask); an existing one keeps its mode.
// Only what the rules above allow is opened, so a planted link or a device
// never receives a byte. Writes are counted by the fault hook below.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() { (void)Close(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  FileResult Open(std::string_view cp437Name, OutputMode mode);
  // A printer or export file under the name the user typed: folders as
  // typed (from the current directory, or absolute), the file itself by the
  // rules above; an existing file of another owner is refused as well
  // (EEXIST), so that nothing is ever written into someone else's file.
  FileResult OpenUserPath(std::string_view cp437Path, OutputMode mode);
  bool IsOpen() const { return fd_ >= 0; }
  // Writes all of bytes (at the end in kAppend mode).
  FileResult Write(std::string_view bytes);
  FileResult Sync();
  FileResult Close();
  // Reads up to count bytes at the offset (kUpdate); fewer at the end.
  FileResult ReadAt(std::uint64_t offset, std::size_t count, std::string& bytes);
  // Writes all of bytes at the offset (kUpdate).
  FileResult WriteAt(std::uint64_t offset, std::string_view bytes);
  // The size the file had when it was opened (0 after kTruncate).
  std::uint64_t OpenedSize() const { return openedSize_; }
  // The size of the open file now.
  std::uint64_t Size() const;
  // Whether the name still stands for the file opened (not replaced by
  // another program since, nor removed).
  bool StillNamed() const;
  int Descriptor() const { return fd_; }

 private:
  FileResult OpenIn(const std::string& folder, std::string_view cp437Name, OutputMode mode, bool ownFileOnly);
  int fd_ = -1;
  int dir_ = -1;
  std::string name_;
  std::uint64_t openedSize_ = 0;
};

// A whole-file replace written piece by piece, for files too large to be
// held in memory: the same rules and the same crash safety as ReplaceFile.
// Nothing changes until Commit; a Replacement dropped without it leaves the
// old file as it was.
class Replacement {
 public:
  Replacement() = default;
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  FileResult Begin(std::string_view cp437Name);
  FileResult Write(std::string_view bytes);
  // Appends length bytes of another file from the offset, copied by the
  // kernel (copy_file_range) where it can; fewer at that file's end.
  FileResult CopyFrom(const class ReadOnlyFile& from, std::uint64_t offset, std::uint64_t length);
  // Puts the new file in place (see ReplaceFile for the directory sync).
  FileResult Commit();
  void Abort();

 private:
  friend FileResult ReplaceFile(std::string_view, std::string_view, ReplaceMode);
  struct Target;
  Target* target_ = nullptr;
  int fd_ = -1;
  std::string temp_;
  std::string buffer_;
};

// A work file of the program's own beside a data file (a journal), named
// ".<data file>.<kind>-<process id>-<random>". It is locked while its writer
// lives, so that another program can tell a live one from the leftover of a
// killed one. It gets the mode and group of the data file (another user who
// may write the data may also take over what a killed session left), or
// 0600 when there is none.
class WorkFile {
 public:
  WorkFile() = default;
  ~WorkFile() { Close(); }
  WorkFile(const WorkFile&) = delete;
  WorkFile& operator=(const WorkFile&) = delete;

  FileResult Create(std::string_view dataName, std::string_view kind);
  bool IsOpen() const { return fd_ >= 0; }
  FileResult WriteAt(std::uint64_t offset, std::string_view bytes);
  FileResult Sync();
  // Removes the file (then closes it): what it held is no longer needed.
  FileResult Remove();
  // Closes it, leaving the file for the next program to find.
  void Close();

 private:
  int fd_ = -1;
  std::string name_;
};

// A work file whose writer has ended: its name (in the current directory)
// and its whole content.
struct LeftoverWorkFile {
  std::string name;
  std::string bytes;
};
// The leftovers of that kind beside the data file; a live work file (its
// lock held) is never among them.
std::vector<LeftoverWorkFile> FindLeftoverWorkFiles(std::string_view dataName, std::string_view kind);
// Removes a leftover (a name FindLeftoverWorkFiles gave).
FileResult RemoveLeftoverWorkFile(const std::string& name);

// A file of the current directory held open only to lock byte ranges of it,
// with locks of its open file description (F_OFD_SETLK): they belong to this
// descriptor, so no close() of another descriptor of the same file releases
// them, and they conflict with every other opening, in this process too.
class LockFile {
 public:
  LockFile() = default;
  ~LockFile() { Close(); }
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  // Opens the lock file, creating it with the mode and group of the file
  // modeLike where that exists (so that everyone who may write the data may
  // lock), 0600 otherwise; a lock file of the user's own takes them over
  // whenever it is opened. Never follows a link, never blocks on a FIFO; a
  // lock file that is not a regular file is refused (EINVAL, ELOOP).
  FileResult Open(std::string_view cp437Name, std::string_view modeLike);
  // Opens an existing file to lock it itself (a folder where no lock file
  // can be made): read and write where allowed, else read only.
  FileResult OpenExisting(std::string_view cp437Name);
  bool IsOpen() const { return fd_ >= 0; }
  // Locks [start, start + length) without waiting: 0, EAGAIN while another
  // holds a lock that conflicts, or the errno value of another failure (EBADF
  // for an exclusive lock on a file open for reading only).
  int TryLock(std::uint64_t start, std::uint64_t length, bool exclusive);
  void Unlock(std::uint64_t start, std::uint64_t length);
  void Close();

 private:
  int fd_ = -1;
};

// What tells one file from another that took its name: device, inode,
// size and time of the last change.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t changedNs = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// The identity of the name itself (a link is not followed); false when it
// does not exist.
bool ReadFileIdentity(std::string_view cp437Name, FileIdentity& identity);
// A path as typed split into its folder (the host path, "" for none) and its
// last component (CP437); false when the last component names no file.
bool SplitUserPath(std::string_view cp437Path, std::string& folder, std::string& name);

// A plain file opened for reading as a stdio stream, for readers that go
// record by record; nullptr for a missing file, a directory, a FIFO, a device
// or a link to one (which would block or never end), with the error in
// *error when given.
std::FILE* OpenFileForReading(std::string_view cp437Name, int* error = nullptr);

// The whole content of the file. ENOENT when it does not exist.
FileResult ReadWholeFile(std::string_view cp437Name, std::string& bytes);

// Cuts the file to size bytes (a file shorter than that is left alone), then
// fsyncs it. ENOENT when it does not exist; refused as the writers above.
FileResult TruncateFile(std::string_view cp437Name, std::uint64_t size);

// Sets the DOS attribute "hidden" and only that: the FAT attribute ioctl on
// a FAT file system, the user.DOSATTRIB extended attribute (as Samba writes
// it) elsewhere. Every error is ignored; a link or anything but a regular
// file is left alone.
void SetHiddenAttribute(std::string_view cp437Name);

// The DOS attributes as last set through SetHiddenAttribute (or by Samba or
// FAT), for checks; -1 where none can be read.
int ReadDosAttributes(std::string_view cp437Name);
// Samba's text form of user.DOSATTRIB ("0x" and hex digits) as attribute
// bits; -1 when the value is not one.
int DosAttributesOf(std::string_view value);

// A regular file of the current directory (never a device, FIFO or
// directory) opened for reading piece by piece, for record files that are
// read a record at a time and never loaded whole.
class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile() { Close(); }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Opens the file (a file already open is closed first). ENOENT when it
  // does not exist, EISDIR for a directory.
  FileResult Open(std::string_view cp437Name);
  bool IsOpen() const { return fd_ >= 0; }
  // Reads up to count bytes from the byte offset into bytes; fewer (none)
  // at or beyond the end of the file. EBADF when no file is open.
  FileResult ReadAt(std::uint64_t offset, std::size_t count, std::string& bytes);
  // The size of the open file now; 0 when none is open.
  std::uint64_t Size() const;
  void Close();

 private:
  friend class Replacement;
  int fd_ = -1;
};

// --- Fault injection for tests ------------------------------------------------

enum class FileOp { Write, Sync, Rename };

// Called before every write, fsync and rename these helpers make, with the
// operation and its number (from 1, counted over all three kinds since the
// hook was set). Return 0 to let it proceed or an errno value (ENOSPC, EIO)
// to make it fail with that error. The hook may also throw or _exit to stand
// for a process killed at that point.
using FileFaultHook = std::function<int(FileOp op, std::uint64_t number)>;

// Sets the hook (an empty one removes it) and restarts the count at 0.
void SetFileFaultHook(FileFaultHook hook);
// Operations counted since the hook was last set (counted with or without a hook).
std::uint64_t FileOpCount();

// Convenience hooks: the n-th operation fails with error; or at the n-th
// operation kill() runs (it is expected to throw or _exit).
void FailNthFileOp(std::uint64_t n, int error);
void KillAtNthFileOp(std::uint64_t n, std::function<void()> kill);

namespace detail {
// Counts one operation of the platform's own writers and asks the hook;
// 0 or the errno value the operation is to fail with.
int FileFault(FileOp op);
}  // namespace detail

}  // namespace zor::platform
