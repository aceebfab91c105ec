/*
 * Tests how a test password is stored, matched, set and asked for. The first tests call the
 * functions directly; the others queue a script of expected texts and keys on a headless backend
 * and then run the dialogue through Dialog. The password travels in the ResultRecord, in its
 * stored form, where an empty string means that there is none.
 */
#include "analyse/testrun/passwords.h"

#include <gtest/gtest.h>

#include "tests/support/session.h"
#include "tests/testrun/fixtures.h"
#include "ui/menu.h"
#include "ui/screen.h"

namespace zor::testrun {
namespace {

using platform::headless::HeadlessBackend;
using testing::Cp;

TEST(Passwords, StoredUpperCasedAndComplemented) {
  const std::string stored = StoredPasswordOf(Cp("grün"));
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(static_cast<std::uint8_t>(stored[0]), static_cast<std::uint8_t>(~'G'));
  // Code page 437 has Ü at 154, so the ü was raised to its capital before the bits were inverted.
  EXPECT_EQ(static_cast<std::uint8_t>(stored[2]), static_cast<std::uint8_t>(~154));  // Ü
  EXPECT_EQ(stored.find("GR"), std::string::npos);
}

// The letter ß has no capital here and stays a single character, so "STRASSE" with seven letters
// does not match "straße" with six.
TEST(Passwords, MatchingIgnoresCaseAndFoldsUmlauts) {
  struct Case {
    const char* set;
    const char* typed;
    bool match;
  } cases[] = {
      {"geheim", "GEHEIM", true},  {"geheim", "geheim", true},  {"grün", "GRÜN", true},
      {"GRÜN", "grün", true},      {"straße", "STRAßE", true},  {"straße", "STRASSE", false},
      {"geheim", "geheimx", false}, {"geheim", "gehei", false}, {"geheim", "", false},
      {"ä", "Ä", true},            {"x1", "X1", true},          {"x1", "X2", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PasswordMatches(Cp(c.typed), StoredPasswordOf(Cp(c.set))), c.match) << c.set << " / " << c.typed;
  }
}

// The script must be complete before this call, as the session plays it while the body runs.
// Screen and menus are set up inside the session, before the dialogue uses them.
int Dialog(HeadlessBackend& s, const std::function<void()>& body) {
  return zor::testing::RunSession(s, [&] {
    ui::InitScreen();
    ui::InitMenus();
    body();
    return 0;
  });
}

TEST(SetTestPassword, TakesAMaskedPassword) {
  HeadlessBackend s;
  persons::ResultRecord rec;
  s.ExpectText("Möchten Sie den Test durch ein Paßwort schützen?").ExpectText("(Hilfe mit <F1>)").Type("j");
  s.ExpectText("Geben Sie ein Paßwort ein, das höchstens aus 20 Zeichen besteht oder").ExpectText("schen:");
  // Four stars for four letters: ü is one character on the screen although it takes two bytes in
  // the source.
  s.Type("grün").ExpectText("****").ExpectNoText("grün").Enter();
  s.ExpectText("Paßwort wurde vergeben. Bitte merken Sie sich")
      .ExpectText("dieses Paßwort gut oder schreiben Sie es auf!")
      .Enter();
  Dialog(s, [&] { SetTestPassword(rec); });
  EXPECT_EQ(rec.Password, StoredPasswordOf(Cp("GRÜN")));
}

TEST(SetTestPassword, NoPasswordOnNeinEmptyEntryOrEscape) {
  // The empty string stands for answering no; the other two answer yes and then leave the entry
  // empty or break it off with Esc after typing.
  for (const char* keys : {"", "\r", "geheim\x1b"}) {
    HeadlessBackend s;
    persons::ResultRecord rec;
    // An old password shows that the record is cleared, not merely left alone.
    rec.Password = "alt";
    s.ExpectText("Möchten Sie den Test durch ein Paßwort schützen?");
    if (*keys == '\0') {
      s.Type("n");
    } else {
      s.Type("j").ExpectText("Geben Sie ein Paßwort ein").Type(keys);
      s.ExpectText("Es wurde kein Paßwort für diesen Test vergeben.").Enter();
    }
    Dialog(s, [&] { SetTestPassword(rec); });
    EXPECT_TRUE(rec.Password.empty()) << keys;
    EXPECT_TRUE(s.ScriptDone()) << keys;
  }
}

TEST(CheckTestPassword, EveryCase) {
  struct Case {
    const char* set;
    const char* keys;
    bool match;
  } cases[] = {
      {"geheim", "GEHEIM\r", true}, {"grün", "GRÜN\r", true},
      {"geheim", "geheim\x1b", true},  // the typed text counts even when the line ends with Esc
      {"geheim", "geheix\x1b", false}, {"geheim", "\x1b", false},
      {"geheim", "geheimx\r", false}, {"geheim", "gehei\r", false}, {"geheim", "\r", false},
  };
  for (const Case& c : cases) {
    HeadlessBackend s;
    persons::ResultRecord rec;
    rec.Password = StoredPasswordOf(Cp(c.set));
    s.ExpectText("Der Test ist mit einem Paßwort geschützt")
        .ExpectText("Bitte geben Sie dieses Paßwort ein und drücken Sie die Eingabetaste:")
        .Type(c.keys);
    if (!c.match) s.ExpectText("Das eingegebene Paßwort war falsch. Hilfe mit <F1>.").Enter();
    // Starts with the opposite of the expected answer, so the check passes only if the call really
    // delivers it.
    bool result = !c.match;
    Dialog(s, [&] { result = CheckTestPassword(rec, 2040, 2050); });
    EXPECT_EQ(result, c.match) << c.keys;
    EXPECT_TRUE(s.ScriptDone()) << c.keys;
  }
  // Without a password nothing is asked.
  HeadlessBackend s;
  persons::ResultRecord rec;
  bool result = false;
  Dialog(s, [&] { result = CheckTestPassword(rec, 2040, 2050); });
  // No script was queued, so a question on the screen would have found no keys to answer it.
  EXPECT_TRUE(result);
  EXPECT_EQ(s.ScreenText().find("Paßwort"), std::string::npos);
}

}  // namespace
}  // namespace zor::testrun
