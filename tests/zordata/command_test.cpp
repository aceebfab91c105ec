/*
 * Calls RunCommandLine in-process with made-up arguments and checks its exit codes: 0 for success,
 * 2 for a command line that does not fit, 1 for a run that fails on its files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tools/zordata/command.h"

namespace zor::zordata {
namespace {

using zor::testing::TempDir;

int Zordata(std::vector<std::string> args) {
  // The name goes in before the pointers are taken, since an insert can move the strings that argv
  // points into.
  args.insert(args.begin(), "zordata");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return RunCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(Commands, ModulesRegisterThemselves) {
  ASSERT_NE(FindCommand("help"), nullptr);
  ASSERT_NE(FindCommand("katalog"), nullptr);
  EXPECT_EQ(FindCommand("gibtsnicht"), nullptr);
  // A second command of the same name is refused.
  EXPECT_FALSE(RegisterCommand({"help", "", nullptr}));
}

TEST(Commands, DispatchAndUsage) {
  TempDir dir;
  EXPECT_EQ(Zordata({}), 2);
  EXPECT_EQ(Zordata({"gibtsnicht"}), 2);
  EXPECT_EQ(Zordata({"help"}), 2);
  EXPECT_EQ(Zordata({"help", "compile", "fehlt.yaml"}), 2);
  EXPECT_EQ(Zordata({"katalog", "decompile"}), 2);
  EXPECT_EQ(Zordata({"--help"}), 0);

  TempDir::WriteFile("h.yaml", "topics:\n  - context: 0\n    title: Übersicht\n    text: |\n      Text\n");
  EXPECT_EQ(Zordata({"help", "compile", "h.yaml", ".", "HELP"}), 0);
  EXPECT_TRUE(TempDir::Exists("HELP.HIX"));
  EXPECT_EQ(Zordata({"help", "decompile", ".", "HELP", "back.yaml"}), 0);
  EXPECT_NE(TempDir::ReadFile("back.yaml").find("title: \"Übersicht\""), std::string::npos);
  // The argument list is complete here, so the missing source gives 1; above, the same missing
  // file with too few arguments gives 2.
  EXPECT_EQ(Zordata({"help", "compile", "fehlt.yaml", ".", "X"}), 1);
  EXPECT_EQ(Zordata({"help", "decompile", ".", "X", "x.yaml"}), 1);
}

}  // namespace
}  // namespace zor::zordata
