// The Debian package as `make package` builds it (scripts/package.sh, here
// into the build directory's package/): lintian finds no error and no
// warning, the control fields carry the product's version and the default
// maintainer, and the unpacked package runs with its computed dependencies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace {

namespace fs = std::filesystem;
using zor::testing::HaveTmux;
using zor::testing::RunShell;
using zor::testing::ShellQuote;
using zor::testing::TempDir;
using zor::testing::TmuxSession;

// Builds the package (incrementally after the first time) and returns its
// path, or an empty path with the build's output in *log.
fs::path BuildPackage(std::string* log) {
  const fs::path dir = fs::path(ZOR_BUILD_DIR) / "package";
  const std::string out = RunShell("env -u ZOR_PACKAGE_CONTACT JOBS=4 " + ShellQuote(std::string(ZOR_SOURCE_DIR) + "/scripts/package.sh") + " " +
                                   ShellQuote(dir.string()) + " 2>&1; echo \"rc=$?\"");
  *log = out;
  if (out.find("rc=0") == std::string::npos) return {};
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".deb") return e.path();
  return {};
}

std::string Field(const fs::path& deb, const char* name) {
  std::string value = RunShell("dpkg-deb -f " + ShellQuote(deb.string()) + " " + name);
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

TEST(DebianPackage, LintianFindsNoErrorAndNoWarning) {
  ASSERT_EQ(std::system("lintian --version >/dev/null 2>&1"), 0) << "lintian is not installed (scripts/setup.sh)";
  std::string log;
  const fs::path deb = BuildPackage(&log);
  ASSERT_FALSE(deb.empty()) << log;
  EXPECT_EQ(Field(deb, "Version"), ZOR_VERSION);
  EXPECT_EQ(Field(deb, "Maintainer"), "ZOR-Projekt <zor-analyse@example.org>");
  // -I shows the informational tags too, so that a failure shows them all
  const std::string report = RunShell("lintian -I " + ShellQuote(deb.string()) + " 2>/dev/null");
  for (std::size_t at = 0; at < report.size();) {
    const std::size_t end = report.find('\n', at);
    const std::string line = report.substr(at, end - at);
    EXPECT_FALSE(line.starts_with("E: ") || line.starts_with("W: ")) << line << "\n\n" << report;
    at = end == std::string::npos ? report.size() : end + 1;
  }
  // the package holds the programs and their data, nothing of the tests
  const std::string files = RunShell("dpkg-deb -c " + ShellQuote(deb.string()));
  EXPECT_EQ(files.find("test"), std::string::npos) << files;
}

TEST(DebianPackage, WithItsDependenciesRunsUnpacked) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  std::string log;
  const fs::path deb = BuildPackage(&log);
  ASSERT_FALSE(deb.empty()) << log;
  EXPECT_EQ(Field(deb, "Package"), "zor-analyse");
  const std::string depends = Field(deb, "Depends");
  for (const char* lib : {"libc6", "libasound2", "libsixel1", "libpng16-16", "libtinfo6", "fonts-dejavu-core"})
    EXPECT_NE(depends.find(lib), std::string::npos) << depends;

  TempDir dir;
  const fs::path root = dir.Path() / "root";
  ASSERT_EQ(std::system(("dpkg-deb -x " + ShellQuote(deb.string()) + " " + ShellQuote(root.string())).c_str()), 0);
  ASSERT_TRUE(fs::exists(root / "usr/share/zor-analyse/EXTINT.F"));
  const fs::path work = dir.Path() / "work";
  fs::create_directories(work);
  TmuxSession t(ShellQuote((root / "usr/bin/analyse").string()), work);
  ASSERT_TRUE(t.WaitFor("Bytes frei)")) << t.Screen();
  t.Keys("Enter");
  t.Keys("F1");
  ASSERT_TRUE(t.WaitFor("Hilfe: Das Hauptmenü")) << t.Screen();
}

}  // namespace
