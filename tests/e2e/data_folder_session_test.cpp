// analyse in a folder that can hold no register: the message comes at start,
// after the About box, and again instead of the new-person form; the rest of
// the program works, and it ends as always.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "analyse/shell/shell.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/session.h"
#include "tests/support/temp_dir.h"

namespace zor::shell {
namespace {

using platform::headless::HeadlessBackend;

constexpr std::uint8_t kAltP = 25, kAltT = 20, kAltO = 24;
const char* const kAboutTitle = "PERSÖNLICHKEITSANALYSE   V1.01";
const char* const kStatus = "Mit <→>/<←> und <ENTER> oder mit der Maus einen Hauptmenüpunkt wählen.";
const char* const kReason = "kann keine Datei angelegt werden: kein Schreibrecht.";
const char* const kNothingStored = "Testpersonen und Testläufe können nicht gespeichert werden.";

int RunAnalyse(HeadlessBackend& session) {
  std::string name = "analyse";
  char* argv[] = {name.data(), nullptr};
  return testing::RunSession(session, [&] { return AnalyseMain(1, argv); });
}

TEST(DataFolderSession, FolderWithoutWriteRightSaysSoAtStartAndForEveryNewTest) {
  testing::TempDir dir;
  const std::string folderLine = "In " + dir.Path().string();
  const int failed = testing::AsOrdinaryUser([&] {
    if (::chmod(".", 0555) != 0) return 1;
    HeadlessBackend session;
    session.ExpectText(kAboutTitle)
        .Enter()
        .ExpectText(folderLine)
        .ExpectText(kReason)
        .ExpectText(kNothingStored)
        .Enter()
        .ExpectNoText(kReason)
        .ExpectRow(25, kStatus)
        // Test / Durchführen: the same message, no form
        .Extended(kAltT)
        .ExpectText(" Durchführen ")
        .Type("d")
        .ExpectText(kReason)
        .ExpectNoText("Bitte geben Sie Ihren Namen")
        .Enter()
        .ExpectRow(25, kStatus)
        .ExpectNoText(kReason)
        // the printer settings still open
        .Extended(kAltO)
        .Type("e")
        .ExpectText("Druckerschnittstelle: LPT1")
        .Enter()
        .ExpectRow(25, kStatus)
        .Extended(kAltP)
        .Type("x")
        .ExpectText(kAboutTitle)
        .Enter();
    const int code = RunAnalyse(session);
    if (!session.Ok()) std::fprintf(stderr, "%s\n", session.Failure().c_str());
    if (code != 0) return 2;
    if (!session.ScriptDone()) return 3;
    if (std::filesystem::exists("PROBAND.DAT")) return 4;
    ::chmod(".", 0755);
    return 0;
  });
  EXPECT_EQ(failed, 0) << "check " << failed;
}

TEST(DataFolderSession, WritableFolderShowsNoMessage) {
  testing::TempDir dir;
  HeadlessBackend session;
  session.ExpectText(kAboutTitle)
      .Enter()
      .ExpectRow(25, kStatus)
      .ExpectNoText(kReason)
      .Extended(kAltT)
      .ExpectText(" Durchführen ")
      .Type("d")
      .ExpectText("Bitte geben Sie Ihren Namen")
      .Stop();
  EXPECT_EQ(RunAnalyse(session), HeadlessBackend::kStopped);
}

}  // namespace
}  // namespace zor::shell
