#include "analyse/persons/register_person.h"

#include <charconv>
#include <string>

#include "analyse/common/dates.h"
#include "analyse/common/help_contexts.h"
#include "analyse/common/upper.h"
#include "platform/cp437.h"
#include "ui/form.h"
#include "ui/frames.h"
#include "ui/help.h"
#include "ui/message.h"
#include "ui/screen.h"

namespace zor::persons {

using namespace zor::literals;

namespace {

// The confirmation opens while the form's window is still open, so the two numbers must differ.
constexpr int kFormWindow = 1;
constexpr int kConfirmWindow = 2;
constexpr int kLabelColumn = 9;
constexpr int kHintColumn = 31;

enum FieldId { kName = 1, kVorname, kBirthDay, kBirthMonth, kBirthYear, kSex };

// These limits serve both the input field and the check in ReportFirstGap, but the hint and the
// message spell out 1900 and 2020 as text. All of them must change together.
constexpr int kMinYear = 1900;
constexpr int kMaxYear = 2020;

// The labels are padded to 14 characters each so that they line up. The rows 14 to 20 are repeated
// in WriteHints, and the 25 of the two names equals kNameCapacity.
void AddFields(ui::FieldList& fields) {
  ui::AddField(fields, kName, ui::kFieldText, "", kLabelColumn, 10, 0, 0, 25, 26, common::help::kNewPerson, "",
               "        Name: ");
  ui::AddField(fields, kVorname, ui::kFieldText, "", kLabelColumn, 12, 0, 0, 25, 26, common::help::kNewPerson, "",
               "     Vorname: ");
  ui::AddField(fields, kBirthDay, ui::kFieldInteger, "", kLabelColumn, 14, 1, 31, 2, 3, common::help::kNewPerson, "",
               "  Geburtstag: ");
  ui::AddField(fields, kBirthMonth, ui::kFieldInteger, "", kLabelColumn, 16, 1, 12, 2, 3, common::help::kNewPerson, "",
               "Geburtsmonat: ");
  ui::AddField(fields, kBirthYear, ui::kFieldInteger, "", kLabelColumn, 18, kMinYear, kMaxYear, 4, 5,
               common::help::kNewPerson, "", " Geburtsjahr: ");
  ui::AddField(fields, kSex, ui::kFieldText, "", kLabelColumn, 20, 0, 0, 1, 2, common::help::kNewPerson, "",
               "  Geschlecht: ");
}

void WriteHints() {
  ui::WriteAt(kHintColumn, 14, "(1 bis 31)");
  ui::WriteAt(kHintColumn, 16, "(1 bis 12)");
  ui::WriteAt(kHintColumn, 18, "(1900 bis 2020)");
  ui::WriteAt(kHintColumn, 20, "(M = männlich, W oder F = weiblich)"_cp);
}

// A whole number (leading blanks allowed); anything else counts as 0.
std::int16_t WholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // std::from_chars does not accept a leading plus sign, so it is taken off here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int16_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12a" and "12 " give 0, and so does "40000", which does not
  // fit 16 bits. As 0 lies outside the ranges for day, month and year, such input ends in the
  // message for its field.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
  return value;
}

// The first of the failed checks, in their order; false when all pass.
bool ReportFirstGap(const PersonRecord& p, char sex) {
  // The sex letter is passed separately because the record keeps only Male, where a wrong letter
  // such as "X" would look the same as "W".
  const std::string_view incomplete = "Maskendaten unvollständig."_cp;
  if (p.Name.empty()) {
    ui::MessageOk(incomplete, "", "Bitte füllen Sie das Feld \"Name\" aus."_cp);
  } else if (p.Vorname.empty()) {
    ui::MessageOk(incomplete, "", "Bitte füllen Sie das Feld \"Vorname\" aus."_cp);
  } else if (p.BirthDay < 1 || p.BirthDay > 31) {
    ui::MessageOk(incomplete, "", "Bitte füllen Sie das Feld \"Geburtstag\" aus."_cp);
  } else if (p.BirthMonth < 1 || p.BirthMonth > 12) {
    ui::MessageOk(incomplete, "", "Bitte füllen Sie das Feld \"Geburtsmonat\" aus."_cp);
  } else if (p.BirthYear < kMinYear || p.BirthYear > kMaxYear) {
    ui::MessageOk(incomplete, "", "(der Wert muß zwischen 1900 und 2020 liegen.)"_cp);
  } else if (sex != 'M' && sex != 'F' && sex != 'W') {
    ui::MessageOk("Maskendaten unvollständig. Bitte füllen Sie das"_cp,
                  "Feld \"Geschlecht\" aus. Schreiben Sie ein \"M\" für"_cp,
                  "\"männlich\" bzw. ein \"W\" oder \"F\" für \"weiblich\"."_cp);
  } else {
    return false;
  }
  return true;
}

bool Confirmed(const PersonRecord& p) {
  ui::OpenWindow(kConfirmWindow, 1, 2, 80, 24, ui::kFrameDouble);
  ui::SetWindowColors();
  std::string who = "Sie sind ";
  who += p.Male ? "Herr " : "Frau ";
  who += p.Vorname + " " + p.Name + ".";
  ui::WriteAt(10, 4, who);
  std::string born = "Sie sind am " + std::to_string(p.BirthDay) + ". ";
  // The names are indexed from 0, so month 1 takes element 0. ReportFirstGap must have passed
  // first, as a month of 0 would reach outside the table.
  born += common::MonthNames[static_cast<std::size_t>(p.BirthMonth - 1)];
  born += " " + std::to_string(p.BirthYear) + " geboren.";
  ui::WriteAt(10, 6, born);
  ui::WriteAt(10, 8, p.Male ? "Ihr Geschlecht ist MÄNNLICH."_cp : "Ihr Geschlecht ist WEIBLICH."_cp);
  // The push and the pop must enclose the question, so that the form's own help context applies
  // again afterwards.
  ui::PushHelpContext(common::help::kConfirmPerson);
  const bool yes = ui::AskYesNo("Angezeigte Daten okay?", "", "");
  ui::PopHelpContext();
  ui::CloseWindow(kConfirmWindow);
  return yes;
}

}  // namespace

bool RegisterPerson(PersonRecord& person) {
  ui::OpenWindow(kFormWindow, 1, 2, 80, 24, ui::kFrameDouble);
  ui::SetWindowColors();
  ui::WriteAt(4, 4, "Bitte geben Sie Ihren Namen, Ihr Geschlecht und Ihr Geburtsdatum ein."_cp);
  ui::WriteAt(4, 6, "Drücken Sie die Taste <ESC>, wenn alle Felder der Maske korrekt ausgefüllt"_cp);
  ui::WriteAt(4, 7, "sind.");

  ui::FieldList fields;
  AddFields(fields);
  WriteHints();

  bool registered = false;
  for (;;) {
    ui::SetWindowColors();
    std::string typedOnEsc;
    ui::EditForm(fields, &typedOnEsc);
    // Nothing typed anywhere, not even in the field left with Esc: the
    // person leaves as from the list.
    bool untouched = typedOnEsc.empty();
    for (int id = kName; id <= kSex; ++id) untouched = untouched && ui::GetFieldValue(fields, id).empty();
    if (untouched) break;

    PersonRecord entered;
    entered.Name = ui::GetFieldValue(fields, kName).substr(0, kNameCapacity);
    entered.Vorname = ui::GetFieldValue(fields, kVorname).substr(0, kNameCapacity);
    entered.BirthDay = WholeNumber(ui::GetFieldValue(fields, kBirthDay));
    entered.BirthMonth = WholeNumber(ui::GetFieldValue(fields, kBirthMonth));
    entered.BirthYear = WholeNumber(ui::GetFieldValue(fields, kBirthYear));
    const std::string sexField = ui::GetFieldValue(fields, kSex);
    const char sex = sexField.empty() ? '\0' : static_cast<char>(common::UpperGermanChar(
                                                    static_cast<std::uint8_t>(sexField[0])));
    entered.Male = sex == 'M';

    if (ReportFirstGap(entered, sex)) continue;
    if (Confirmed(entered)) {
      person = entered;
      registered = true;
      break;
    }
  }

  ui::FreeFields(fields);
  ui::CloseWindow(kFormWindow);
  return registered;
}

}  // namespace zor::persons
