#include "analyse/persons/data_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/cp437.h"
#include "platform/files.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_dir.h"

namespace zor::persons {
namespace {

using zor::testing::TempDir;

constexpr int kAbsent = -1;
constexpr int kDirectory = -2;

void Make(const char* name, int mode) {
  if (mode == kAbsent) return;
  if (mode == kDirectory) {
    std::filesystem::create_directory(name);
    return;
  }
  TempDir::WriteFile(name, "");
  ::chmod(name, static_cast<mode_t>(mode));
}

// A folder that takes no new file holds the register only where both files
// are there to be written; the folder's own error alone says nothing.
TEST(DataFolder, MessageOnlyWhereNothingCouldBeStored) {
  const struct {
    int folderError, persons, results;
    bool message;
  } cases[] = {
      {0, kAbsent, kAbsent, false},        {EACCES, kAbsent, kAbsent, true},
      {EACCES, 0600, 0600, false},         {EROFS, 0644, 0660, false},
      {EACCES, 0600, kAbsent, true},       {EACCES, kAbsent, 0600, true},
      {EACCES, 0400, 0600, true},          {EACCES, 0600, 0444, true},
      {EROFS, 0600, kDirectory, true},     {0, 0400, 0400, false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    Make("PROBAND.DAT", c.persons);
    Make("RESULTS.DAT", c.results);
    EXPECT_EQ(DataFolderMessage("/daten", c.folderError).has_value(), c.message)
        << c.folderError << " " << c.persons << " " << c.results;
  }
}

TEST(DataFolder, MessageNamesTheFolderAndTheReason) {
  TempDir dir;
  const auto cp = [](const char* utf8) { return platform::Utf8ToCp437(utf8); };
  const struct {
    std::string folder;
    int error;
    std::string line1, line2;
  } cases[] = {
      {"/home/jürgen/daten", EACCES, cp("In /home/jürgen/daten"), "kann keine Datei angelegt werden: kein Schreibrecht."},
      {"/media/cdrom", EROFS, "In /media/cdrom", cp("kann keine Datei angelegt werden: schreibgeschützt.")},
      {"/tmp/weg", ENOENT, "In /tmp/weg", cp("kann keine Datei angelegt werden: Ordner gelöscht.")},
      {"/srv/x", EIO, "In /srv/x", "kann keine Datei angelegt werden: Systemfehler 5."},
      // a folder the system cannot name any more
      {"", ENOENT, "In diesem Ordner", cp("kann keine Datei angelegt werden: Ordner gelöscht.")},
      // the end of a long path is what tells the folder
      {"/" + std::string(80, 'a') + "/Ergebnisse/2027", EACCES,
       "In ..." + std::string(38, 'a') + "/Ergebnisse/2027", "kann keine Datei angelegt werden: kein Schreibrecht."},
  };
  for (const auto& c : cases) {
    const auto message = DataFolderMessage(c.folder, c.error);
    ASSERT_TRUE(message.has_value()) << c.folder;
    EXPECT_EQ((*message)[0], c.line1);
    EXPECT_EQ((*message)[1], c.line2);
    EXPECT_EQ((*message)[2], cp("Testpersonen und Testläufe können nicht gespeichert werden."));
    for (const std::string& line : *message) EXPECT_LE(line.size(), 60u) << line;
  }
}

TEST(DataFolder, NewFileErrorOfTheCurrentFolder) {
  TempDir dir;
  EXPECT_EQ(platform::NewFileError(), 0);
  const int failed = zor::testing::AsOrdinaryUser([] {
    if (platform::NewFileError() != 0) return 1;
    if (::chmod(".", 0555) != 0) return 2;
    if (platform::NewFileError() != EACCES) return 3;
    ::chmod(".", 0755);
    return 0;
  });
  EXPECT_EQ(failed, 0) << "check " << failed;
}

}  // namespace
}  // namespace zor::persons
