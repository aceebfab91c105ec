#include "analyse/persons/person_list.h"

#include <algorithm>
#include <vector>

#include "analyse/common/fatal.h"
#include "analyse/common/help_contexts.h"
#include "analyse/persons/data_lock.h"
#include "analyse/persons/record_stream.h"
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

// The register as a list: one pass counts the persons and finds the widest
// line; a line's text is made from its record only when it is shown.
struct RegisterLines {
  RecordStream file;
  int count = 0;
  int width = 0;
};

void ReadRegisterLines(RegisterLines& list) {
  const DataFilesLock lock(false, "Fehler beim Lesen der Datei PROBAND.DAT"_cp);
  if (!list.file.Open(kPersonFileName, kPersonRecordSize)) return;
  std::string_view bytes;
  PersonRecord p;
  // A read error ends the list there, silently.
  while (list.file.Next(bytes)) {
    if (!ReadPersonRecord(bytes, p)) break;
    list.width = std::max(list.width, static_cast<int>(PersonListLine(p).size()));
    ++list.count;
  }
}

std::string LineOf(RegisterLines& list, int n) {
  std::string bytes;
  PersonRecord p;
  if (!list.file.ReadAt(static_cast<std::uint32_t>(n - 1), bytes) || !ReadPersonRecord(bytes, p)) return {};
  return PersonListLine(p);
}

// The chosen line is fetched from the file again by its position, as the
// list only shows the records.
void FetchPerson(RegisterLines& list, int line, PersonRecord& person) {
  std::string bytes;
  if (!list.file.ReadAt(static_cast<std::uint32_t>(line - 1), bytes) || !ReadPersonRecord(bytes, person)) {
    common::FatalFileError("Fehler beim Lesen der Datei PROBAND.DAT"_cp);
  }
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

bool SelectPerson(PersonRecord& person, bool& cancelled) {
  cancelled = false;
  RegisterLines persons;
  ReadRegisterLines(persons);
  if (persons.count == 0) {
    cancelled = !RegisterPerson(person);
    return false;
  }

  const int count = persons.count;
  ui::LineSource lines;
  lines.count = count + 1;
  lines.width = std::max(persons.width, static_cast<int>(NotListedLine().size()));
  lines.text = [&](int n) { return n <= count ? LineOf(persons, n) : std::string(NotListedLine()); };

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
    cancelled = !RegisterPerson(person);
  } else if (k < 1) {
    cancelled = true;
  } else {
    FetchPerson(persons, k, person);
    chosen = true;
  }
  return chosen;
}

bool PickPerson(PersonRecord& person) {
  RegisterLines persons;
  ReadRegisterLines(persons);
  if (persons.count == 0) {
    ui::MessageOk("Es ist noch keine Testperson verzeichnet."_cp, "", "");
    return false;
  }

  const int count = persons.count;
  ui::LineSource lines;
  lines.count = count;
  lines.width = persons.width;
  lines.text = [&](int n) { return LineOf(persons, n); };

  OpenListWindow();
  ui::WriteAt(3, 4, "dann die Eingabetaste. Mit <ESC> können Sie abbrechen."_cp);
  const int k = ui::PickList(kListTop, kListBottom, lines, kListText, kListBack, ui::kFrameDouble, ListTitle());
  ui::CloseWindow(kListWindow);

  bool chosen = false;
  if (k >= 1 && k <= count) {
    FetchPerson(persons, k, person);
    chosen = true;
  }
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
