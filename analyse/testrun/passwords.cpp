/*
 * Asks for the password of a test run and later compares an entry with it. The record holds the
 * upper-cased text with each byte complemented, and an empty field means that the run has no
 * password. Entry and check share the same upper-casing, so letter case makes no difference. The
 * local copies of the typed text are wiped before the functions return.
 */
#include "analyse/testrun/passwords.h"

#include <string.h>

#include <string>

#include "analyse/common/help_contexts.h"
#include "analyse/common/log.h"
#include "analyse/common/upper.h"
#include "platform/cp437.h"
#include "ui/frames.h"
#include "ui/help.h"
#include "ui/input_line.h"
#include "ui/message.h"
#include "ui/screen.h"

namespace zor::testrun {

using namespace zor::literals;

namespace {

constexpr int kPasswordLength = 20;

// Typed passwords are overwritten as soon as they are no longer needed.
void Wipe(std::string& s) {
  // Has to come before clear(), after which size() is 0 and nothing would be overwritten. Unlike a
  // plain memset, explicit_bzero is not optimised away when the string is not read again.
  if (!s.empty()) explicit_bzero(s.data(), s.size());
  s.clear();
}

}  // namespace

std::string StoredPasswordOf(std::string_view typed) {
  std::string stored = common::UpperGerman(typed);
  // An 'A' (0x41) is stored as 0xBE; complementing again gives the character back.
  for (char& c : stored) c = static_cast<char>(~static_cast<unsigned char>(c));
  return stored;
}

bool PasswordMatches(std::string_view typed, std::string_view stored) {
  if (typed.empty()) return false;
  std::string upper = common::UpperGerman(typed);
  // Differing lengths end the comparison before it starts, so stored[i] is never read past its
  // end.
  bool match = upper.size() == stored.size();
  for (std::size_t i = 0; match && i < upper.size(); ++i) {
    // The outer cast cuts the complement, computed as int, back to one byte: 0xBE becomes
    // 0xFFFFFF41 and then 0x41, which equals 'A'.
    match = static_cast<unsigned char>(upper[i]) == static_cast<unsigned char>(~static_cast<unsigned char>(stored[i]));
  }
  // The upper-cased copy reveals as much as the typed text, so it is wiped too.
  Wipe(upper);
  return match;
}

void SetTestPassword(persons::ResultRecord& rec) {
  ui::PushHelpContext(common::help::kTestPassword);
  if (!ui::AskYesNo("Möchten Sie den Test durch ein Paßwort schützen?"_cp, "", "(Hilfe mit <F1>)")) {
    rec.Password.clear();
    ui::PopHelpContext();
    return;
  }
  ui::OpenWindow(19, 1, 2, 80, 24, ui::kFrameDouble);
  ui::SetWindowColors();
  // Cleared up front, so that Esc or an empty entry leaves the record without a password.
  rec.Password.clear();
  ui::WriteAt(4, 4, "Geben Sie ein Paßwort ein, das höchstens aus 20 Zeichen besteht oder"_cp);
  ui::WriteAt(4, 5, "drücken Sie nur die Eingabetaste oder <ESC>, wenn Sie kein Paßwort wün-"_cp);
  ui::WriteAt(4, 6, "schen:");
  std::string text;
  const bool accepted = ui::EditLine(text, kPasswordLength, kPasswordLength + 1, 4, 9, "", false, true);
  if (accepted && !text.empty()) {
    ui::MessageOk("Paßwort wurde vergeben. Bitte merken Sie sich"_cp, "",
                  "dieses Paßwort gut oder schreiben Sie es auf!"_cp);
    rec.Password = StoredPasswordOf(text);
  } else {
    ui::MessageOk("Es wurde kein Paßwort für diesen Test vergeben."_cp, "", "");
  }
  // Only after StoredPasswordOf has read the text.
  Wipe(text);
  ui::CloseWindow(19);
  ui::PopHelpContext();
}

bool CheckTestPassword(const persons::ResultRecord& rec, int entryHelpContext, int errorHelpContext) {
  // Without this check a run without a password could not be opened, since PasswordMatches refuses
  // an empty entry.
  if (rec.Password.empty()) {
    common::LogEvent("No password set for this test.", 0);
    return true;
  }
  ui::PushHelpContext(entryHelpContext);
  ui::OpenWindow(1, 1, 2, 80, 24, ui::kFrameDouble);
  ui::SetWindowColors();
  ui::WriteAt(4, 4, "Der Test ist mit einem Paßwort geschützt"_cp);
  ui::WriteAt(4, 7, "Bitte geben Sie dieses Paßwort ein und drücken Sie die Eingabetaste:"_cp);
  std::string text;
  // Enter or Esc: the typed text is compared either way.
  std::string typed;
  // After the swap, text holds what was typed before Esc, and typed holds the former content of
  // text; both are wiped below.
  if (!ui::EditLine(text, kPasswordLength, kPasswordLength + 1, 4, 9, "", false, true, &typed)) text.swap(typed);
  Wipe(typed);
  ui::PopHelpContext();
  // The result is kept in a variable so that the text is wiped and the window closed on both
  // outcomes.
  const bool match = PasswordMatches(text, rec.Password);
  Wipe(text);
  ui::CloseWindow(1);
  if (match) return true;
  common::LogEvent("Wrong password entered", 1);
  ui::PushHelpContext(errorHelpContext);
  ui::MessageOk("Das eingegebene Paßwort war falsch. Hilfe mit <F1>."_cp, "", "");
  ui::PopHelpContext();
  return false;
}

}  // namespace zor::testrun
