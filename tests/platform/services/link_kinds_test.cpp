// Every writer of the programs against every kind of symbolic link that may
// stand in the place of its file: only a link of one's own to a regular file
// of one's own is written through; every other one is refused and neither
// the link nor what it points to changes. Each target is made by the test in
// its own temporary folder; the rows that need root (a device node, a file
// or link of another owner) say so and are skipped without it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace zor::platform {
namespace {

using zor::testing::TempDir;

constexpr uid_t kOtherUser = 65534;  // nobody
constexpr char kTarget[] = "target";
constexpr char kOld[] = "old content";

enum class Kind { kDevice, kFifo, kOthersFile, kOthersLink, kOwnFile };

struct KindCase {
  Kind kind;
  const char* name;
  bool needsRoot;
  bool written;  // whether the write goes through to the target
};

const KindCase kKinds[] = {
    {Kind::kDevice, "ToADeviceNode", true, false},
    {Kind::kFifo, "ToAFifo", false, false},
    {Kind::kOthersFile, "ToAFileOfAnotherOwner", true, false},
    {Kind::kOthersLink, "OwnedByAnotherUser", true, false},
    {Kind::kOwnFile, "ToARegularFileOfOnesOwn", false, true},
};

// Each file the programs write and the writer that writes it.
struct WriterCase {
  const char* file;
  std::function<bool(const char*)> write;
  bool appends = false;
};

bool ReplaceCrashSafe(const char* name) { return ReplaceFile(name, "new").ok(); }
bool ReplaceOneRecord(const char* name) {
  return ReplaceFile(name, "new", ReplaceMode::kInPlaceWhenNoTemporary).ok();
}
bool Append(const char* name) { return AppendToFile(name, "new").ok(); }
bool PrintInto(const char* name) {
  int error = 0;
  auto device = CreateFileDevice(name, error);
  if (!device) return false;
  for (const char c : std::string("new")) {
    if (device->WriteByte(static_cast<std::uint8_t>(c)) != 0) return false;
  }
  return device->Close() == 0;
}

const WriterCase kWriters[] = {
    {"PROBAND.DAT", Append, true},       // each new person
    {"PROBAND.DAT", ReplaceCrashSafe},   // the first one, or a register with a torn record
    {"IDNUMBER.CNT", ReplaceOneRecord},
    {"RESULTS.DAT", ReplaceCrashSafe},
    {"ERGEBNIS.TXT", ReplaceCrashSafe},
    {"PRINTER.OPT", ReplaceOneRecord},
    {"DRUCK.PRN", PrintInto},            // a printer file
};

struct Row {
  KindCase kind;
  int writer;
};

std::string ReadLink(const char* name) {
  std::error_code ec;
  return std::filesystem::read_symlink(name, ec).string();
}

// Makes the link's target (and the link of another owner); "" or why not.
std::string MakeTarget(Kind kind) {
  switch (kind) {
    case Kind::kDevice:
      // The null device's numbers: nothing is harmed if a write got through,
      // and the test sees that the node is still a node.
      return ::mknod(kTarget, S_IFCHR | 0666, ::makedev(1, 3)) == 0 ? "" : "mknod failed";
    case Kind::kFifo:
      return ::mkfifo(kTarget, 0666) == 0 ? "" : "mkfifo failed";
    case Kind::kOthersFile:
      TempDir::WriteFile(kTarget, kOld);
      return ::chown(kTarget, kOtherUser, kOtherUser) == 0 ? "" : "chown failed";
    case Kind::kOthersLink:
    case Kind::kOwnFile:
      TempDir::WriteFile(kTarget, kOld);
      return "";
  }
  return "unknown kind";
}

struct Snapshot {
  mode_t type = 0;
  uid_t owner = 0;
  std::string content;
};

Snapshot Look(const char* name) {
  Snapshot s;
  struct stat st {};
  if (::lstat(name, &st) != 0) return s;
  s.type = st.st_mode & S_IFMT;
  s.owner = st.st_uid;
  if (S_ISREG(st.st_mode)) s.content = TempDir::ReadFile(name);
  return s;
}

class LinkKinds : public ::testing::TestWithParam<Row> {};

TEST_P(LinkKinds, OnlyALinkOfOnesOwnToOnesOwnFileIsWritten) {
  const Row row = GetParam();
  const WriterCase& writer = kWriters[row.writer];
  if (row.kind.needsRoot && ::geteuid() != 0) {
    GTEST_SKIP() << "making a device node or a file or link of another owner needs root";
  }
  TempDir dir;
  const std::string why = MakeTarget(row.kind.kind);
  ASSERT_EQ(why, "");
  ASSERT_EQ(::symlink(kTarget, writer.file), 0);
  if (row.kind.kind == Kind::kOthersLink) {
    ASSERT_EQ(::lchown(writer.file, kOtherUser, kOtherUser), 0);
  }
  const Snapshot before = Look(kTarget);

  const bool ok = writer.write(writer.file);

  EXPECT_EQ(ok, row.kind.written);
  EXPECT_EQ(ReadLink(writer.file), kTarget) << "the link itself was replaced";
  const Snapshot after = Look(kTarget);
  EXPECT_EQ(after.type, before.type) << "the target changed its kind";
  EXPECT_EQ(after.owner, before.owner);
  if (row.kind.written) {
    EXPECT_EQ(after.content, writer.appends ? std::string(kOld) + "new" : "new");
  } else {
    EXPECT_EQ(after.content, before.content);
  }
  // Nothing else appeared in the folder (no temporary file left behind).
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 2);
}

std::vector<Row> AllRows() {
  std::vector<Row> rows;
  for (const KindCase& k : kKinds) {
    for (int w = 0; w < static_cast<int>(std::size(kWriters)); ++w) rows.push_back({k, w});
  }
  return rows;
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  std::string file = kWriters[info.param.writer].file;
  std::string clean;
  for (const char c : file) {
    if (std::isalnum(static_cast<unsigned char>(c))) clean += c;
  }
  return clean + "_" + std::to_string(info.param.writer) + "_Link" + info.param.kind.name;
}

INSTANTIATE_TEST_SUITE_P(EveryWrittenFile, LinkKinds, ::testing::ValuesIn(AllRows()), RowName);

}  // namespace
}  // namespace zor::platform
