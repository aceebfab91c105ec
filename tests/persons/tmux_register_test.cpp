// The built analyse under tmux, in a copy of the run directory: a person
// registers with umlauts typed in the terminal, answers Nein at the
// confirmation first, and is listed and chosen the next time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analyse/persons/records.h"
#include "analyse/persons/results_file.h"
#include "tests/support/analyse_in_tmux.h"

namespace {

namespace fs = std::filesystem;
using zor::testing::OpenTestCommand;
using zor::testing::StartToMenu;
using zor::testing::TmuxSession;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The register as the program reads it.
std::vector<zor::persons::PersonRecord> Register(const fs::path& dir) {
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  std::vector<zor::persons::PersonRecord> persons;
  zor::persons::ReadPersons(persons);
  fs::current_path(old);
  return persons;
}

// Fills the six fields from the first one and ends the form.
void FillForm(TmuxSession& t, const std::vector<std::string>& values) {
  for (const std::string& v : values) {
    if (!v.empty()) t.Type(v);
    t.Keys("Tab");
  }
  t.Keys("Escape");
}

// From the greeting of a new person back to the menu without starting a test:
// the introduction, no password, Esc at the test choice.
void LeaveBeforeTheTest(TmuxSession& t) {
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("Hilfe: Einführung")) << t.Screen();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("durch ein Paßwort schützen?")) << t.Screen();
  t.Keys("n");
  ASSERT_TRUE(t.WaitFor("Wählen Sie bitte den Test aus")) << t.Screen();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Wählen Sie bitte den Test aus", false)) << t.Screen();
}

TEST(RegisterInTmux, UmlautsConfirmationAndTheListNextTime) {
  const fs::path runDir = ZOR_RUN_DIR;
  if (!zor::testing::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ASSERT_TRUE(fs::exists(runDir / "analyse")) << (runDir / "analyse").string() << " is missing";
  const zor::testing::FreshRunDir dir({"RESULTS.DAT", "PROBAND.DAT", "IDNUMBER.CNT", "ZOR.LOG"});

  TmuxSession t("./analyse", dir.Path());
  StartToMenu(t);

  // No register yet: straight to the form.
  OpenTestCommand(t);
  ASSERT_TRUE(t.WaitFor("Bitte geben Sie Ihren Namen, Ihr Geschlecht und Ihr Geburtsdatum ein.")) << t.Screen();
  FillForm(t, {"Größer", "Jürgen", "3", "3", "1983", "m"});
  ASSERT_TRUE(t.WaitFor("Sie sind Herr Jürgen Größer.")) << t.Screen();
  EXPECT_NE(t.Screen().find("Sie sind am 3. März 1983 geboren."), std::string::npos) << t.Screen();
  EXPECT_NE(t.Screen().find("Ihr Geschlecht ist MÄNNLICH."), std::string::npos) << t.Screen();
  t.Keys("n");
  ASSERT_TRUE(t.WaitFor("Angezeigte Daten okay?", false)) << t.Screen();
  EXPECT_NE(t.Screen().find("Name:  Größer"), std::string::npos) << t.Screen();
  EXPECT_FALSE(fs::exists(dir.Path() / "PROBAND.DAT"));
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Sie sind Herr Jürgen Größer.")) << t.Screen();
  t.Keys("j");
  ASSERT_TRUE(t.WaitFor("Guten Tag, Herr Größer.")) << t.Screen();

  // Stored in CP437 with the first identifier.
  EXPECT_EQ(ReadBytes(dir.Path() / "PROBAND.DAT").substr(0, 7), "\x06Gr\x94\xE1" "er");
  EXPECT_EQ(ReadBytes(dir.Path() / "IDNUMBER.CNT"), zor::persons::WriteIdCounter(2));
  LeaveBeforeTheTest(t);

  // Registered: the list with the extra last line, which leads to the form.
  OpenTestCommand(t);
  ASSERT_TRUE(t.WaitFor("Verzeichnete Testpersonen")) << t.Screen();
  EXPECT_NE(t.Screen().find("║ Größer Jürgen "), std::string::npos) << t.Screen();
  EXPECT_NE(t.Screen().find("║*** Ich bin noch nicht in dieser Liste ***"), std::string::npos) << t.Screen();
  t.Keys("Down");
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Bitte geben Sie Ihren Namen")) << t.Screen();
  FillForm(t, {"Weiß", "Käthe", "29", "2", "2000", "f"});
  ASSERT_TRUE(t.WaitFor("Sie sind Frau Käthe Weiß.")) << t.Screen();
  EXPECT_NE(t.Screen().find("Sie sind am 29. Februar 2000 geboren."), std::string::npos) << t.Screen();
  EXPECT_NE(t.Screen().find("Ihr Geschlecht ist WEIBLICH."), std::string::npos) << t.Screen();
  t.Keys("j");
  ASSERT_TRUE(t.WaitFor("Guten Tag, Frau Weiß")) << t.Screen();
  LeaveBeforeTheTest(t);

  // Back again, the first person takes the first line: no form this time.
  OpenTestCommand(t);
  ASSERT_TRUE(t.WaitFor("║ Weiß Käthe ")) << t.Screen();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Wollen Sie vor Testbeginn den Text")) << t.Screen();
  EXPECT_EQ(t.Screen().find("Bitte geben Sie Ihren Namen"), std::string::npos) << t.Screen();
  t.Keys("n");
  ASSERT_TRUE(t.WaitFor("durch ein Paßwort schützen?")) << t.Screen();
  t.Keys("n");
  ASSERT_TRUE(t.WaitFor("Wählen Sie bitte den Test aus")) << t.Screen();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Wählen Sie bitte den Test aus", false)) << t.Screen();

  const auto persons = Register(dir.Path());
  ASSERT_EQ(persons.size(), 2u);
  EXPECT_EQ(persons[0].PersonId, 1);
  EXPECT_TRUE(persons[0].Male);
  EXPECT_EQ(persons[0].BirthMonth, 3);
  EXPECT_EQ(persons[1].Name, "Wei\xE1");
  EXPECT_EQ(persons[1].Vorname, "K\x84the");
  EXPECT_EQ(persons[1].PersonId, 2);
  EXPECT_FALSE(persons[1].Male);
  EXPECT_EQ(ReadBytes(dir.Path() / "IDNUMBER.CNT"), zor::persons::WriteIdCounter(3));
  // Nobody started a test.
  EXPECT_FALSE(fs::exists(dir.Path() / "RESULTS.DAT"));
}

}  // namespace
