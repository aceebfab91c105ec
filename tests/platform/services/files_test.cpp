#include "platform/files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp437.h"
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
