// Every installed program's manual page, as it is installed: groff finds
// nothing to warn about, lexgrog reads its NAME line (what apropos and whatis
// show), and the page carries the product's version.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/install/programs.h"
#include "tests/support/tmux_session.h"

namespace {

using zor::testing::InstalledPrograms;
using zor::testing::RunShell;
using zor::testing::ShellQuote;

std::string PagePath(const std::string& program) { return std::string(ZOR_MAN_DIR) + "/" + program + ".1"; }

std::string ReadPage(const std::string& program) {
  std::ifstream in(PagePath(program));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ManualPages, GroffFindsNothingToWarnAbout) {
  for (const std::string& program : InstalledPrograms()) {
    const std::string out =
        RunShell("LC_ALL=C.UTF-8 groff -ww -mandoc -Tutf8 -K utf8 -z " + ShellQuote(PagePath(program)) + " 2>&1");
    EXPECT_EQ(out, "") << program;
  }
}

TEST(ManualPages, LexgrogReadsTheNameLine) {
  for (const std::string& program : InstalledPrograms()) {
    const std::string gz = PagePath(program) + ".gz";
    const std::string out = RunShell("lexgrog " + ShellQuote(gz) + " 2>&1; echo \"rc=$?\"");
    EXPECT_NE(out.find(gz + ": \"" + program + " - "), std::string::npos) << out;
    EXPECT_NE(out.find("rc=0"), std::string::npos) << out;
  }
}

TEST(ManualPages, CarryTheProductsVersion) {
  for (const std::string& program : InstalledPrograms()) {
    const std::string page = ReadPage(program);
    const std::string th = page.substr(page.find(".TH "), page.find('\n', page.find(".TH ")) - page.find(".TH "));
    EXPECT_NE(th.find(std::string("\"zor-analyse ") + ZOR_VERSION + "\""), std::string::npos) << th;
  }
}

}  // namespace
