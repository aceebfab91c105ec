#include "platform/files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_dir.h"

namespace zor::platform {
namespace {

using namespace zor::literals;
using zor::testing::TempDir;

struct FaultHookReset {
  ~FaultHookReset() { SetFileFaultHook({}); }
};

std::vector<std::string> DirectoryEntries() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
  return names;
}

TEST(HostPath, MapsCp437NamesAndRefusesNamesOutsideTheDirectory) {
  struct Case {
    std::string_view name;
    std::string path;
  };
  const Case cases[] = {
      {"PROBAND.DAT", "PROBAND.DAT"},
      {"DRÜCKER.PRN"_cp, "DRÜCKER.PRN"},
      {"größe"_cp, "größe"},
      {"a b", "a b"},
      {"...", "..."},
      {"", ""},
      {".", ""},
      {"..", ""},
      {"../PROBAND.DAT", ""},
      {"/etc/passwd", ""},
      {"sub/x", ""},
      {std::string_view("A\0B", 3), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HostPath(c.name), c.path) << "name: " << Cp437ToUtf8(c.name);
    EXPECT_EQ(ValidFileName(c.name), !c.path.empty()) << "name: " << Cp437ToUtf8(c.name);
  }
}

TEST(Files, ReplaceReadAppendTruncateRoundTrip) {
  TempDir dir;
  std::string bytes;
  EXPECT_EQ(ReadWholeFile("X.DAT", bytes).error, ENOENT);
  ASSERT_TRUE(ReplaceFile("X.DAT", std::string("ab\0cd", 5)).ok());
  ASSERT_TRUE(ReadWholeFile("X.DAT", bytes).ok());
  EXPECT_EQ(bytes, std::string("ab\0cd", 5));
  ASSERT_TRUE(AppendToFile("X.DAT", "ef").ok());
  ASSERT_TRUE(ReadWholeFile("X.DAT", bytes).ok());
  EXPECT_EQ(bytes, std::string("ab\0cdef", 7));
  ASSERT_TRUE(TruncateFile("X.DAT", 3).ok());
  ASSERT_TRUE(TruncateFile("X.DAT", 10).ok());  // longer than the file: left alone
  ASSERT_TRUE(ReadWholeFile("X.DAT", bytes).ok());
  EXPECT_EQ(bytes, std::string("ab\0", 3));
  ASSERT_TRUE(ReplaceFile("X.DAT", "").ok());
  ASSERT_TRUE(ReadWholeFile("X.DAT", bytes).ok());
  EXPECT_EQ(bytes, "");
  EXPECT_TRUE(AppendToFile("NEW.DAT", "n").ok());
  EXPECT_EQ(TempDir::ReadFile("NEW.DAT"), "n");
  EXPECT_EQ(TruncateFile("NONE.DAT", 0).error, ENOENT);
  // Only the two files, no temporary left behind.
  EXPECT_EQ(DirectoryEntries().size(), 2u);
}

TEST(Files, UmlautNameIsTheUtf8FileOnDisk) {
  TempDir dir;
  ASSERT_TRUE(ReplaceFile("DRÜCKER.PRN"_cp, "x").ok());
  EXPECT_EQ(TempDir::ReadFile("DRÜCKER.PRN"), "x");
  EXPECT_TRUE(FileExists("DRÜCKER.PRN"_cp));
}

TEST(Files, BadNamesAndDirectoriesAreRefusedWithoutTouchingAnything) {
  TempDir dir;
  std::filesystem::create_directory("SUB");
  std::string bytes;
  EXPECT_EQ(ReplaceFile("..", "x").error, EINVAL);
  EXPECT_EQ(ReplaceFile("SUB/A", "x").error, EINVAL);
  EXPECT_EQ(AppendToFile("", "x").error, EINVAL);
  EXPECT_EQ(ReadWholeFile("/etc/passwd", bytes).error, EINVAL);
  EXPECT_EQ(ReplaceFile("SUB", "x").error, EISDIR);
  EXPECT_EQ(AppendToFile("SUB", "x").error, EISDIR);
  EXPECT_EQ(ReadWholeFile("SUB", bytes).error, EISDIR);
  EXPECT_TRUE(IsDirectory("SUB"));
  EXPECT_TRUE(std::filesystem::is_empty("SUB"));
  EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"SUB"});
}

// Special files in the place of a data file neither hang nor get data.
TEST(Files, FifoInPlaceOfADataFileFailsAtOnce) {
  TempDir dir;
  ASSERT_EQ(::mkfifo("F.DAT", 0600), 0);
  std::string bytes;
  EXPECT_FALSE(ReadWholeFile("F.DAT", bytes).ok());
  EXPECT_FALSE(AppendToFile("F.DAT", "x").ok());
  EXPECT_FALSE(TruncateFile("F.DAT", 0).ok());
  const int reader = ::open("F.DAT", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(AppendToFile("F.DAT", "x").error, EINVAL);
  char c = 0;
  EXPECT_LE(::read(reader, &c, 1), 0);  // nothing was written into it
  ::close(reader);
}

TEST(Files, ReplaceKeepsPermissionsOfTheReplacedFile) {
  TempDir dir;
  TempDir::WriteFile("P.DAT", "old");
  ::chmod("P.DAT", 0640);
  ASSERT_TRUE(ReplaceFile("P.DAT", "new").ok());
  struct stat st {};
  ASSERT_EQ(::stat("P.DAT", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Every write, fsync and rename of a replace made to fail in turn: the old
// content stays (only a failed final directory sync may leave the new one,
// complete), the failure is reported and no temporary file is left.
TEST(Files, ReplaceKeepsTheOldFileOnEveryInjectedFailure) {
  TempDir dir;
  FaultHookReset reset;
  const std::string oldContent(1000, 'o');
  const std::string newContent(3000, 'n');
  SetFileFaultHook({});
  TempDir::WriteFile("R.DAT", oldContent);
  ASSERT_TRUE(ReplaceFile("R.DAT", newContent).ok());
  const std::uint64_t ops = FileOpCount();
  ASSERT_GE(ops, 3u);  // write, fsync, rename (+ directory sync)
  for (const int error : {ENOSPC, EIO}) {
    for (std::uint64_t n = 1; n <= ops; ++n) {
      TempDir::WriteFile("R.DAT", oldContent);
      FailNthFileOp(n, error);
      const FileResult r = ReplaceFile("R.DAT", newContent);
      SetFileFaultHook({});
      EXPECT_EQ(r.error, error) << "operation " << n;
      const std::string now = TempDir::ReadFile("R.DAT");
      if (n < ops) EXPECT_EQ(now, oldContent) << "operation " << n;
      else EXPECT_TRUE(now == oldContent || now == newContent) << "operation " << n;
      EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"R.DAT"}) << "operation " << n;
    }
  }
}

// A process killed at any point of a replace leaves the old or (after the
// rename) the new content, never a torn file.
TEST(Files, ReplaceKilledAtAnyPointLeavesOldOrNewWhole) {
  TempDir dir;
  FaultHookReset reset;
  const std::string oldContent(1000, 'o');
  const std::string newContent(3000, 'n');
  TempDir::WriteFile("K.DAT", oldContent);
  SetFileFaultHook({});
  ASSERT_TRUE(ReplaceFile("K.DAT", newContent).ok());
  const std::uint64_t ops = FileOpCount();
  for (std::uint64_t n = 1; n <= ops; ++n) {
    TempDir::WriteFile("K.DAT", oldContent);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      KillAtNthFileOp(n, [] { ::_exit(9); });
      ReplaceFile("K.DAT", newContent);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 9) << "operation " << n;
    const std::string now = TempDir::ReadFile("K.DAT");
    // The rename is operation ops−1 (the directory sync comes last).
    if (n + 1 < ops) EXPECT_EQ(now, oldContent) << "operation " << n;
    else EXPECT_TRUE(now == oldContent || now == newContent) << "operation " << n;
  }
}

TEST(Files, ThrowingHookStandsForACrashAndLeavesTheOldFile) {
  TempDir dir;
  FaultHookReset reset;
  TempDir::WriteFile("T.DAT", "old");
  KillAtNthFileOp(1, [] { throw std::runtime_error("killed"); });
  EXPECT_THROW(ReplaceFile("T.DAT", "new"), std::runtime_error);
  EXPECT_EQ(TempDir::ReadFile("T.DAT"), "old");
}

TEST(Files, FailedAppendLeavesNoPartialRecord) {
  TempDir dir;
  FaultHookReset reset;
  TempDir::WriteFile("A.DAT", "0123456789");
  for (std::uint64_t n = 1; n <= 2; ++n) {
    FailNthFileOp(n, ENOSPC);
    EXPECT_EQ(AppendToFile("A.DAT", "abc").error, ENOSPC);
    EXPECT_EQ(TempDir::ReadFile("A.DAT"), "0123456789") << "operation " << n;
  }
}

// A replace may do only what a truncating open would: a read-only file is
// refused; a writable file in a read-only directory (no temporary file can
// be made there) is saved in place where the caller allows it, and refused
// where an in-place rewrite could tear its records.
TEST(Files, ReplaceRespectsWhatTheUserMayWrite) {
  TempDir dir;
  const int failed = zor::testing::AsOrdinaryUser([] {
    TempDir::WriteFile("RO.DAT", "old");
    ::chmod("RO.DAT", 0444);
    if (ReplaceFile("RO.DAT", "new").error != EACCES) return 1;
    if (ReplaceFile("RO.DAT", "new", ReplaceMode::kInPlaceWhenNoTemporary).error != EACCES) return 2;
    if (TempDir::ReadFile("RO.DAT") != "old") return 3;
    if (::mkdir("ro", 0755) != 0 || ::chdir("ro") != 0) return 4;
    TempDir::WriteFile("W.DAT", "old");
    if (::chmod(".", 0555) != 0) return 5;
    if (ReplaceFile("W.DAT", "new").ok()) return 6;
    if (TempDir::ReadFile("W.DAT") != "old") return 7;
    if (!ReplaceFile("W.DAT", "new", ReplaceMode::kInPlaceWhenNoTemporary).ok()) return 8;
    if (TempDir::ReadFile("W.DAT") != "new") return 9;
    if (ReplaceFile("NEW.DAT", "x", ReplaceMode::kInPlaceWhenNoTemporary).ok()) return 10;
    ::chmod(".", 0755);
    return 0;
  });
  EXPECT_EQ(failed, 0) << "check " << failed;
}

// The in-place save of a read-only directory writes the new record over the
// old bytes and only then cuts the file: killed at any of its steps, the
// file holds the old record or the new one, never nothing.
TEST(Files, InPlaceSaveKilledAtAnyStepNeverLeavesTheFileEmpty) {
  TempDir dir;
  const int failed = zor::testing::AsOrdinaryUser([] {
    if (::mkdir("ro", 0755) != 0 || ::chdir("ro") != 0) return 1;
    const std::string old(452, 'o');
    const std::string fresh(452, 'n');
    TempDir::WriteFile("PRINTER.OPT", old);
    if (::chmod(".", 0555) != 0) return 2;
    for (std::uint64_t n = 1; n <= 3; ++n) {
      const pid_t child = ::fork();
      if (child < 0) return 3;
      if (child == 0) {
        KillAtNthFileOp(n, [] { ::_exit(9); });
        (void)ReplaceFile("PRINTER.OPT", fresh, ReplaceMode::kInPlaceWhenNoTemporary);
        ::_exit(0);
      }
      int status = 0;
      ::waitpid(child, &status, 0);
      const std::string now = TempDir::ReadFile("PRINTER.OPT");
      if (now != old && now != fresh) return 10 + static_cast<int>(n);
    }
    if (TempDir::ReadFile("PRINTER.OPT") != fresh) return 4;
    ::chmod(".", 0755);
    return 0;
  });
  EXPECT_EQ(failed, 0) << "check " << failed;
}

// A replaced file keeps its extended attributes, its access control list
// among them, where the file system keeps them.
TEST(Files, ReplaceCarriesExtendedAttributesAndTheAclOver) {
  TempDir dir;
  TempDir::WriteFile("X.DAT", "old");
  ::chmod("X.DAT", 0640);
  if (::setxattr("X.DAT", "user.zor.note", "kept", 4, 0) != 0) GTEST_SKIP() << "no user attributes here";
  // An ACL in the kernel's form: version 2, then (tag, permissions, id) per entry.
  std::string acl;
  auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) acl += static_cast<char>((v >> (8 * i)) & 0xFF); };
  auto put16 = [&](std::uint16_t v) { acl += static_cast<char>(v & 0xFF); acl += static_cast<char>(v >> 8); };
  auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) { put16(tag); put16(perm); put32(id); };
  put32(2);
  entry(0x01, 6, 0xFFFFFFFF);  // owner rw
  entry(0x02, 4, 65534);       // user nobody r
  entry(0x04, 4, 0xFFFFFFFF);  // group r
  entry(0x10, 4, 0xFFFFFFFF);  // mask r
  entry(0x20, 0, 0xFFFFFFFF);  // others nothing
  const bool withAcl = ::setxattr("X.DAT", "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
  ASSERT_TRUE(ReplaceFile("X.DAT", "new").ok());
  EXPECT_EQ(TempDir::ReadFile("X.DAT"), "new");
  char value[256] = {};
  ASSERT_EQ(::getxattr("X.DAT", "user.zor.note", value, sizeof value), 4);
  EXPECT_EQ(std::string(value, 4), "kept");
  if (withAcl) {
    const ssize_t n = ::getxattr("X.DAT", "system.posix_acl_access", value, sizeof value);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(value, static_cast<std::size_t>(n)), acl);
  }
  struct stat st {};
  ASSERT_EQ(::stat("X.DAT", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// The data files hold private answers: whatever the umask, a file the
// programs create is its owner's alone; a file that exists keeps its mode.
TEST(Files, NewFilesAreTheOwnersAloneWhateverTheUmask) {
  TempDir dir;
  const mode_t saved = ::umask(0);
  for (const mode_t mask : {0000, 0022, 0077}) {
    ::umask(mask);
    std::filesystem::remove("R.DAT");
    std::filesystem::remove("A.DAT");
    ASSERT_TRUE(ReplaceFile("R.DAT", "r").ok());
    ASSERT_TRUE(AppendToFile("A.DAT", "a").ok());
    for (const char* name : {"R.DAT", "A.DAT"}) {
      struct stat st {};
      ASSERT_EQ(::stat(name, &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0600u) << name << " umask " << std::oct << mask;
    }
  }
  // Shared on purpose with the group: a replace and an append keep it so.
  ::umask(0077);
  for (const char* name : {"R.DAT", "A.DAT"}) ASSERT_EQ(::chmod(name, 0664), 0);
  ASSERT_TRUE(ReplaceFile("R.DAT", "again").ok());
  ASSERT_TRUE(AppendToFile("A.DAT", "b").ok());
  {
    OutputFile out;
    ASSERT_TRUE(out.Open("A.DAT", OutputMode::kAppend).ok());
    ASSERT_TRUE(out.Write("c").ok());
    ASSERT_TRUE(out.Close().ok());
  }
  EXPECT_EQ(TempDir::ReadFile("A.DAT"), "abc");
  for (const char* name : {"R.DAT", "A.DAT"}) {
    struct stat st {};
    ASSERT_EQ(::stat(name, &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u) << name;
  }
  ::umask(saved);
}

// A data file that is a symbolic link is rewritten where the link points;
// the link stays a link and no temporary file is left on either side.
TEST(Files, ReplaceWritesThroughASymbolicLink) {
  TempDir dir;
  std::filesystem::create_directory("real");
  TempDir::WriteFile("real/R.DAT", "old");
  ::chmod("real/R.DAT", 0640);
  std::filesystem::create_symlink("real/R.DAT", "LINK.DAT");
  std::filesystem::create_symlink("LINK.DAT", "LINK2.DAT");
  ASSERT_TRUE(ReplaceFile("LINK2.DAT", "new").ok());
  EXPECT_TRUE(std::filesystem::is_symlink("LINK.DAT"));
  EXPECT_TRUE(std::filesystem::is_symlink("LINK2.DAT"));
  EXPECT_EQ(TempDir::ReadFile("real/R.DAT"), "new");
  struct stat st {};
  ASSERT_EQ(::stat("real/R.DAT", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(DirectoryEntries().size(), 3u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("real"), std::filesystem::directory_iterator()), 1);
}

// A process killed in the middle of a replace leaves its temporary file; the
// next replace of that file removes it — but never the temporary file of a
// program that is still writing it, told by the lock it holds and not by the
// process id in the name (which may be another PID namespace's, or reused).
TEST(Files, LeftoversOfKilledProcessesGoWithTheNextReplace) {
  TempDir dir;
  FaultHookReset reset;
  TempDir::WriteFile("K.DAT", "old");
  const pid_t killed = ::fork();
  ASSERT_GE(killed, 0);
  if (killed == 0) {
    KillAtNthFileOp(2, [] { ::_exit(9); });  // after the write, before the fsync
    ReplaceFile("K.DAT", "new");
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(killed, &status, 0), killed);
  // Live, though its name carries the id of a process that has ended.
  const std::string live = ".K.DAT.zor-" + std::to_string(killed) + "-LiVeOn";
  TempDir::WriteFile(live, "in use");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const int fd = ::open(live.c_str(), O_RDONLY);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
    (void)!::write(ready[1], "x", 1);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  // Unlocked, though its name carries the id of a running process.
  TempDir::WriteFile(".K.DAT.zor-" + std::to_string(holder) + "-GoneAw", "left over");
  TempDir::WriteFile(".OTHER.DAT.zor-" + std::to_string(killed) + "-AbCdEf", "not this file's");
  ASSERT_EQ(DirectoryEntries().size(), 5u);
  ASSERT_TRUE(ReplaceFile("K.DAT", "newer").ok());
  std::vector<std::string> names = DirectoryEntries();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{live, ".OTHER.DAT.zor-" + std::to_string(killed) + "-AbCdEf", "K.DAT"}));
  ::kill(holder, SIGKILL);
  ::waitpid(holder, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(Files, HiddenAttributeIsSetAloneAndErrorsAreIgnored) {
  TempDir dir;
  SetHiddenAttribute("MISSING.LOG");  // no file: nothing happens, no crash
  SetHiddenAttribute("..");
  EXPECT_FALSE(FileExists("MISSING.LOG"));
  TempDir::WriteFile("ZOR.LOG", "x");
  SetHiddenAttribute("ZOR.LOG");
  const int attr = ReadDosAttributes("ZOR.LOG");
  if (attr < 0) GTEST_SKIP() << "this file system keeps no extended attributes";
  EXPECT_EQ(attr, 2);
  EXPECT_EQ(TempDir::ReadFile("ZOR.LOG"), "x");
}

}  // namespace
}  // namespace zor::platform

namespace zor::platform {
namespace {

TEST(Files, ReadOnlyFileReadsPiecesAndRefusesWhatIsNoFile) {
  TempDir dir;
  TempDir::WriteFile("R.DAT", "0123456789");
  ReadOnlyFile file;
  ASSERT_TRUE(file.Open("R.DAT").ok());
  EXPECT_EQ(file.Size(), 10u);
  std::string bytes;
  ASSERT_TRUE(file.ReadAt(3, 4, bytes).ok());
  EXPECT_EQ(bytes, "3456");
  ASSERT_TRUE(file.ReadAt(8, 4, bytes).ok());
  EXPECT_EQ(bytes, "89");  // short at the end
  ASSERT_TRUE(file.ReadAt(10, 4, bytes).ok());
  EXPECT_EQ(bytes, "");
  ASSERT_TRUE(file.ReadAt(~0ull, 4, bytes).ok());
  EXPECT_EQ(bytes, "");
  file.Close();
  EXPECT_EQ(file.ReadAt(0, 1, bytes).error, EBADF);
  EXPECT_EQ(file.Size(), 0u);

  std::filesystem::create_directory("SUB");
  ASSERT_EQ(::mkfifo("F.DAT", 0600), 0);
  EXPECT_EQ(file.Open("SUB").error, EISDIR);
  EXPECT_FALSE(file.Open("F.DAT").ok());
  EXPECT_EQ(file.Open("NONE.DAT").error, ENOENT);
  EXPECT_FALSE(file.IsOpen());
}

TEST(Files, CanReplaceFileAsACreateWouldFindIt) {
  TempDir dir;
  EXPECT_TRUE(CanReplaceFile("NEW.TXT"));
  TempDir::WriteFile("RW.TXT", "x");
  EXPECT_TRUE(CanReplaceFile("RW.TXT"));
  TempDir::WriteFile("RO.TXT", "x");
  ::chmod("RO.TXT", 0444);
  EXPECT_FALSE(CanReplaceFile("RO.TXT"));
  std::filesystem::create_directory("DIR.TXT");
  EXPECT_FALSE(CanReplaceFile("DIR.TXT"));
  EXPECT_FALSE(CanReplaceFile("a/b"));
}

// Samba's text form of the attribute, and nothing that only looks like it.
TEST(Files, DosAttributeValuesInSambasForm) {
  struct Case {
    std::string value;
    int attributes;
  } cases[] = {
      {std::string("0x22\0", 5), 0x22}, {"0x2", 2},  {"0xA0", 0xA0}, {"0x", -1},     {"22", -1},
      {"0x-5", -1},                     {"0x 5", -1}, {"0x+5", -1},   {"0x0x5", 0}, {"0xFFFFFFFFFF", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(DosAttributesOf(c.value), c.attributes) << c.value;
}

}  // namespace
}  // namespace zor::platform
