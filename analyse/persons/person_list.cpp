/*
 * Shows the registered persons as a list and returns the record behind the chosen line.
 * SelectPerson also offers to register somebody new, PickPerson accepts listed persons only, and
 * LoadPersonList hands over all records without a window. In both dialogs the line number doubles
 * as the position in the person file, so the list must keep the order in which ReadPersons
 * delivers the records.
 */
#include "analyse/persons/person_list.h"

#include <vector>

#include "analyse/common/fatal.h"
#include "analyse/common/help_contexts.h"
#include "analyse/persons/register_person.h"
#include "analyse/persons/results_file.h"
#include "platform/cp437.h"
#include "ui/frames.h"
#include "ui/help.h"
#include "ui/list_box.h"
#include "ui/message.h"
#include "ui/screen.h"

namespace zor::persons {

using namespace zor::literals;

namespace {

constexpr int kListWindow = 1;
constexpr int kListTop = 10;
constexpr int kListBottom = 20;
constexpr int kListText = 15;
constexpr int kListBack = 1;

std::string_view ListTitle() { return "Verzeichnete Testpersonen"_cp; }
std::string_view NotListedLine() { return "*** Ich bin noch nicht in dieser Liste ***"_cp; }

// No record may be skipped or sorted here, or FetchPerson would read a different person than the
// line shows.
ui::LineList PersonLines(const std::vector<PersonRecord>& persons) {
  ui::LineList lines;
  for (const PersonRecord& p : persons) ui::AddListLine(lines, PersonListLine(p));
  return lines;
}

// The chosen line is fetched from the file again by its position, as the
// list only shows the records.
void FetchPerson(int line, PersonRecord& person) {
  if (!ReadPersonAt(line - 1, person)) common::FatalFileError("Fehler beim Lesen der Datei PROBAND.DAT"_cp);
}

void OpenListWindow() {
  ui::OpenWindow(kListWindow, 1, 2, 80, 24, ui::kFrameDouble);
  ui::SetWindowColors();
  ui::WriteAt(3, 3, "Wählen Sie mit den Cursortasten Ihren Namen aus der Liste und drücken Sie"_cp);
}

}  // namespace

std::string PersonListLine(const PersonRecord& person) {
  std::string line = " ";
  line += person.Name;
  line += ' ';
  line += person.Vorname;
  line += ' ';
  return line;
}

// Returns true for a person taken from the list. False with cancelled set means the list was left
// without a choice; false without it means RegisterPerson was called, either from the list or at
// once because nobody was registered.
bool SelectPerson(PersonRecord& person, bool& cancelled) {
  cancelled = false;
  std::vector<PersonRecord> persons;
  ReadPersons(persons);
  if (persons.empty()) {
    RegisterPerson(person);
    return false;
  }

  ui::LineList lines = PersonLines(persons);
  // Counted before the extra line is added. With three persons the count is 3 and the extra line
  // is number 4, so 1 to 3 fetch a record, 4 and above register, and anything below 1 cancels.
  const int count = static_cast<int>(lines.size());
  ui::AddListLine(lines, NotListedLine());

  OpenListWindow();
  ui::WriteAt(3, 4, "dann die Eingabetaste."_cp);
  ui::WriteAt(3, 6, "Wählen Sie die letzte Zeile, wenn Sie nicht in der Liste enthalten sind."_cp);
  ui::PushHelpContext(common::help::kPersonList);
  const int k = ui::PickList(kListTop, kListBottom, lines, kListText, kListBack, ui::kFrameDouble, ListTitle());
  ui::PopHelpContext();
  ui::CloseWindow(kListWindow);

  bool chosen = false;
  if (k > count) {
    // The last line, or a click on an empty row below it.
    RegisterPerson(person);
  } else if (k < 1) {
    cancelled = true;
  } else {
    FetchPerson(k, person);
    chosen = true;
  }
  ui::FreeList(lines);
  return chosen;
}

bool PickPerson(PersonRecord& person) {
  std::vector<PersonRecord> persons;
  ReadPersons(persons);
  if (persons.empty()) {
    ui::MessageOk("Es ist noch keine Testperson verzeichnet."_cp, "", "");
    return false;
  }

  ui::LineList lines = PersonLines(persons);
  const int count = static_cast<int>(lines.size());

  OpenListWindow();
  ui::WriteAt(3, 4, "dann die Eingabetaste. Mit <ESC> können Sie abbrechen."_cp);
  const int k = ui::PickList(kListTop, kListBottom, lines, kListText, kListBack, ui::kFrameDouble, ListTitle());
  ui::CloseWindow(kListWindow);

  bool chosen = false;
  // There is no extra line here, so a click below the last person counts as no choice, the same as
  // <ESC>, and the record passed in is left as it was.
  if (k >= 1 && k <= count) {
    FetchPerson(k, person);
    chosen = true;
  }
  ui::FreeList(lines);
  return chosen;
}

void LoadPersonList(std::forward_list<PersonRecord>& head) {
  head.clear();
  std::vector<PersonRecord> persons;
  ReadPersons(persons);
  // Adding at the front reverses the order: the last record of the file becomes the first of the
  // list.
  for (PersonRecord& p : persons) head.push_front(std::move(p));
}

}  // namespace zor::persons
