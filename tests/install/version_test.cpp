// One version everywhere: what analyse and zordata print for --version (on a
// terminal and piped, without touching the screen), the usage page and the
// About box show the version the build sets.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/tmux_session.h"

namespace {

using zor::testing::RunShell;
using zor::testing::ShellQuote;

std::string Program(const char* name) { return ShellQuote(std::string(ZOR_BUILD_DIR) + "/run/" + name); }

TEST(Version, VersionSwitchPrintsNameAndVersion) {
  const std::string version = ZOR_VERSION;
  EXPECT_EQ(version, "1.01");
  for (const char* name : {"analyse", "zordata", "zordruck"}) {
    EXPECT_EQ(RunShell(Program(name) + " --version </dev/null; echo \"rc=$?\""),
              std::string(name) + " " + version + "\nrc=0\n");
  }
  // on a terminal too: one line, no screen set up, no escape sequence
  const std::string onTerminal =
      RunShell("TERM=xterm-256color script -q -e -c " + ShellQuote(Program("analyse") + " --version") + " /dev/null");
  EXPECT_EQ(onTerminal, "analyse " + version + "\r\n");
  // read in order like every argument: after a tone switch, not after an unknown one
  EXPECT_EQ(RunShell(Program("analyse") + " /T --version </dev/null"), "analyse " + version + "\n");
  EXPECT_NE(RunShell(Program("analyse") + " /x --version </dev/null").find("Kommandozeilenparameter"), std::string::npos);
}

TEST(Version, HelpSwitchShowsTheUsagePage) {
  const std::string usage = RunShell(Program("analyse") + " --help </dev/null");
  EXPECT_TRUE(usage.starts_with(std::string("*** ZOR - Persönlichkeitsanalyse Version ") + ZOR_VERSION + " ***"))
      << usage;
  EXPECT_EQ(usage, RunShell(Program("analyse") + " /? </dev/null"));
  EXPECT_NE(RunShell(Program("zordata") + " --help").find("zordata --help | --version"), std::string::npos);
}

}  // namespace
