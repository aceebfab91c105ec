// Read-only data from one place: the current directory when the group's
// first file is there, else the program's directories — never a mix.
#include "platform/data_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace zor::platform {
namespace {

using zor::testing::TempDir;

struct Registered {
  Registered() {
    ClearReadOnlyData();
    AddReadOnlyGroup({".F", ".A", ".I", ".W"});
    AddReadOnlyGroup({".HIX", ".HLP"});
    AddReadOnlyFile("KATALOG.DAT");
  }
  ~Registered() {
    ClearReadOnlyData();
    SetDataDirectoriesForTesting({});
  }
};

TEST(ReadOnlyData, GroupsComeFromOnePlace) {
  TempDir dir;
  Registered registered;
  std::filesystem::create_directories("share");
  const std::string share = (dir.Path() / "share").string() + "/";
  SetDataDirectoriesForTesting({(dir.Path() / "nowhere").string() + "/", share});
  for (const char* f : {"EXTINT.F", "EXTINT.I", "EXTINT.W", "ZOR_HELP.HIX", "ZOR_HELP.HLP", "KATALOG.DAT"})
    TempDir::WriteFile("share/" + std::string(f), "shared");

  // Nothing here: everything from the share directory.
  EXPECT_EQ(ReadPath("EXTINT.W"), share + "EXTINT.W");
  EXPECT_EQ(ReadPath("KATALOG.DAT"), share + "KATALOG.DAT");
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile("EXTINT.W", bytes).ok());
  EXPECT_EQ(bytes, "shared");
  // A local index without its text is no reason to mix: the group follows
  // its first member (the share's .HIX), so the local .HLP is not used either.
  TempDir::WriteFile("ZOR_HELP.HLP", "local");
  EXPECT_EQ(ReadPath("ZOR_HELP.HLP"), share + "ZOR_HELP.HLP");
  // A local question file takes the whole test here, even its missing texts.
  TempDir::WriteFile("EXTINT.F", "local");
  EXPECT_EQ(ReadPath("EXTINT.I"), "EXTINT.I");
  EXPECT_EQ(ReadWholeFile("EXTINT.I", bytes).error, ENOENT);
  // What the programs write, and other names, stay here.
  EXPECT_EQ(ReadPath("RESULTS.DAT"), "RESULTS.DAT");
  EXPECT_EQ(ReadPath("OTHER.F"), "OTHER.F");  // in no directory at all
  EXPECT_EQ(ReadPath(".."), "");
}

TEST(ReadOnlyData, ProgramDirectoryAndTheShareBesideIt) {
  const std::vector<std::string> dirs = DataDirectories();
  ASSERT_EQ(dirs.size(), 2u);
  EXPECT_EQ(dirs[0].back(), '/');
  EXPECT_EQ(dirs[1], dirs[0] + "../share/zor-analyse/");
}

}  // namespace
}  // namespace zor::platform
