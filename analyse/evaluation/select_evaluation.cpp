#include "analyse/evaluation/select_evaluation.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "analyse/common/dates.h"
#include "analyse/common/help_contexts.h"
#include "analyse/common/log.h"
#include "analyse/evaluation/reports.h"
#include "analyse/evaluation/result_file.h"
#include "analyse/persons/data_lock.h"
#include "analyse/persons/person_list.h"
#include "analyse/persons/record_stream.h"
#include "analyse/persons/results_file.h"
#include "analyse/testrun/passwords.h"
#include "analyse/testrun/questionnaire_files.h"
#include "platform/cp437.h"
#include "ui/frames.h"
#include "ui/help.h"
#include "ui/list_box.h"
#include "ui/message.h"
#include "ui/screen.h"

namespace zor::evaluation {

using namespace zor::literals;
namespace help = common::help;
using persons::PersonRecord;
using persons::ResultRecord;

namespace {

constexpr int kChoiceWindowId = 1;
constexpr int kChoiceText = 15;
constexpr int kChoiceBack = 1;

// The report titles by test number (the footer of every page).
constexpr std::string_view kNoTitle = "";
std::string_view ReportTitleOf(int testNo) {
  // Entry 0 is a filler that lets the test number serve as the index; a higher kTestCount needs a
  // further entry here. The strings are static because the returned view points into them.
  static const std::string titles[] = {
      "",
      "Testergebnis im Bereich Extraversion/Introversion",
      std::string("Testergebnis im Bereich Sexualität"_cp),
      "Testergebnis im Bereich Politik und Gesellschaft",
      std::string("Testergebnis im Bereich Feingefühl"_cp),
      "Testergebnis im Bereich Ausgeglichenheit",
  };
  return testNo >= 1 && testNo <= testrun::kTestCount ? std::string_view(titles[testNo]) : kNoTitle;
}

// The display name of the run's test, with its blanks; "" for another number.
std::string DisplayName(int testNo) {
  const testrun::TestInfo* test = testrun::FindTest(testNo);
  return test != nullptr ? std::string(test->displayName) : std::string();
}

std::string FullName(const PersonRecord& person) { return person.Name + " " + person.Vorname; }

// The name is cut to 23 characters and padded to 24, so at least one blank stands before the date
// and the dates start in one column. The test name follows the time directly and relies on its own
// blanks. Short lines are padded to 70 characters, longer ones are not cut.
std::string ChoiceLine(const ResultRecord& run, const PersonRecord& person) {
  std::string line = FullName(person);
  if (line.size() > 23) line.resize(23);
  line.resize(24, ' ');
  line += common::FormatDate(run.EndTime) + " " + common::FormatTime(run.EndTime);
  line += DisplayName(run.TestNo);
  if (line.size() < 70) line.resize(70, ' ');
  return line;
}

std::string ChoiceTitle() {
  // The gaps between the headings are filled with the double line, so that the title continues the
  // frame it is set in.
  const auto rule = [](std::size_t n) { return std::string(n, static_cast<char>(ui::glyphs::kDoubleHorizontal)); };
  return "Testperson" + rule(8) + "Testdatum/Zeit" + rule(4) + "Name des Tests" + rule(10);
}

std::string BirthDate(const PersonRecord& person) {
  std::string day = std::to_string(person.BirthDay);
  if (person.BirthDay < 10) day = "0" + day;
  const int m = person.BirthMonth;
  const std::string month = m >= 1 && m <= 12 ? std::string(common::MonthNames[static_cast<std::size_t>(m - 1)]) : "???";
  return day + " " + month + " " + std::to_string(person.BirthYear);
}

void EmptyLines(int n) {
  for (int i = 0; i < n; ++i) WriteResultLine("");
}

// 32 counted lines; the report's first EndPage completes the page.
void WriteCoverPage(const ResultRecord& result, const PersonRecord& person) {
  EmptyLines(10);
  // The marker must be the first character, as the viewer and the printout look for it there. Wide
  // lines are centred by hand for doubled width: 9 blanks and 14 letters become 18 and 28 columns,
  // which leaves 19 of the 65 on the right. CenterLine would count single columns and push the
  // text off centre.
  WriteResultLine(std::string(1, kWideMarker) + "         AUSWERTUNG DER");
  EmptyLines(2);
  WriteResultLine(std::string(1, kWideMarker) + std::string("     PERSÖNLICHKEITSANALYSE"_cp));
  EmptyLines(2);
  WriteResultLine(CenterLine("Name des Tests: " + DisplayName(result.TestNo)));
  EmptyLines(5);
  WriteResultLine(CenterLine("Die Persönlichkeitsanalyse wurde durchgeführt von:"_cp));
  EmptyLines(1);
  // The marker goes in front of the centred text; inside CenterLine it would count as a character
  // and end up behind the blanks.
  WriteResultLine(kBoldMarker + CenterLine((person.Male ? "Herrn " : "Frau ") + FullName(person) + ","));
  EmptyLines(1);
  WriteResultLine(kBoldMarker + CenterLine("geboren am: " + BirthDate(person)));
  EmptyLines(2);
  // Both labels are twelve characters long, so two times of equal length start in the same column.
  WriteResultLine(CenterLine("Testbeginn: " + common::FormatDateTimeLong(result.StartTime)));
  EmptyLines(1);
  WriteResultLine(CenterLine("Testende:   " + common::FormatDateTimeLong(result.EndTime)));
}

}  // namespace

bool WriteEvaluation(const ResultRecord& result, const PersonRecord& person) {
  if (!CreateResultFile()) return false;
  // The title has to be set before the report ends its first page, because EndPage puts it into
  // the footer.
  if (const std::string_view title = ReportTitleOf(result.TestNo); !title.empty()) SetReportTitle(title);
  WriteCoverPage(result, person);
  if (testrun::FindTest(result.TestNo) != nullptr) common::LogEvent("Name of test: " + DisplayName(result.TestNo), 0);
  common::LogEvent("Name of person: " + FullName(person), 0);
  WriteReport(result.TestNo, result, person.Male, FullName(person));
  // Until this call the report is in memory alone, so a failure to store it shows up here.
  return CloseResultFile();
}

void ShowEvaluation(const ResultRecord& result, const PersonRecord& person) {
  if (!testrun::CheckTestPassword(result, help::kEvaluationPassword, help::kWrongEvaluationPassword)) {
    common::LogEvent("No admittance for test " + DisplayName(result.TestNo), 1);
    common::LogEvent("from test candidate " + FullName(person), 0);
    return;
  }
  // A report that could not be stored is neither shown nor called saved.
  if (!WriteEvaluation(result, person)) return;
  ShowResultFile();
  if (ui::AskYesNo("Möchten Sie den Text ausdrucken?"_cp, "", "")) {
    common::LogEvent("Printing test evaluation.", 1);
    PrintResultFile();
  }
  ui::PushHelpContext(help::kResultFile);
  if (ResultFileStillStored()) {
    ui::MessageOk("Der Text ist in der Datei ERGEBNIS.TXT gespeichert.", "Er bleibt vorhanden, bis Sie eine erneute Auswertung",
                  "aufrufen oder ihn löschen. (Mehr Informationen mit <F1>)"_cp);
  } else {
    ui::MessageOk("Der Text wurde in der Datei ERGEBNIS.TXT gespeichert,", "",
                  "inzwischen aber durch eine spätere Auswertung ersetzt."_cp);
  }
  ui::PopHelpContext();
}

namespace {

// Where a person record stands in PROBAND.DAT, by identifier.
struct PersonAt {
  std::int16_t id;
  std::uint32_t index;
};

// One offered line: a run and one of the persons with its identifier.
struct OfferedRun {
  std::uint32_t run;
  std::uint32_t person;
};

// The choice in two passes, one over each file: an index of the register by
// identifier that keeps every person of an identifier (a run is offered once
// per matching person, newest person record first), then the completed runs
// in file order. The lines keep only the two file positions; a line's text
// is read and made when it is shown.
struct EvaluationChoice {
  persons::RecordStream register_;
  persons::RecordStream results;
  std::vector<OfferedRun> offered;
  int width = 0;
};

void CollectChoice(EvaluationChoice& choice) {
  std::vector<PersonAt> index;
  {
    const persons::DataFilesLock lock(false, "Fehler beim Lesen der Datei PROBAND.DAT"_cp);
    if (choice.register_.Open(persons::kPersonFileName, persons::kPersonRecordSize)) {
      std::string_view bytes;
      while (choice.register_.Next(bytes)) index.push_back({persons::PersonIdOf(bytes), choice.register_.Index()});
    }
  }
  // By identifier, and within one identifier the last record of the file first.
  std::sort(index.begin(), index.end(), [](const PersonAt& a, const PersonAt& b) {
    return a.id != b.id ? a.id < b.id : a.index > b.index;
  });
  const persons::DataFilesLock lock(false, "Fehler beim Lesen der Datei \\RESULT.DAT"_cp);
  if (!choice.results.Open(persons::kResultsFileName, persons::kResultRecordSize)) return;  // offers nothing
  std::string_view bytes;
  while (choice.results.Next(bytes)) {
    if (!persons::ResultCompletedOf(bytes)) continue;
    const std::int32_t id = persons::ResultPersonIdOf(bytes);
    if (id < INT16_MIN || id > INT16_MAX) continue;  // no 16-bit identifier of the register
    const auto first = std::lower_bound(index.begin(), index.end(), static_cast<std::int16_t>(id),
                                        [](const PersonAt& p, std::int16_t v) { return p.id < v; });
    bool any = false;
    for (auto p = first; p != index.end() && p->id == id; ++p) {
      choice.offered.push_back({choice.results.Index(), p->index});
      any = true;
    }
    if (any) {
      const int width = static_cast<int>(41 + DisplayName(persons::ResultTestNoOf(bytes)).size());
      choice.width = std::max({choice.width, width, 70});
    }
  }
}

bool ReadOffered(EvaluationChoice& choice, const OfferedRun& at, ResultRecord& run, PersonRecord& person) {
  std::string bytes;
  if (!choice.results.ReadAt(at.run, bytes) || !persons::ReadResultRecord(bytes, run)) return false;
  return choice.register_.ReadAt(at.person, bytes) && persons::ReadPersonRecord(bytes, person);
}

}  // namespace

void SelectEvaluation() {
  EvaluationChoice choice;
  CollectChoice(choice);
  if (choice.offered.empty()) {
    ui::PushHelpContext(help::kNoCompletedTest);
    ui::MessageOk("Es wurde noch kein Test abgeschlossen,", "", "der ausgewertet werden könnte."_cp);
    ui::PopHelpContext();
    return;
  }
  ui::LineSource lines;
  lines.count = static_cast<int>(choice.offered.size());
  lines.width = choice.width;
  lines.text = [&](int n) {
    ResultRecord run;
    PersonRecord person;
    if (!ReadOffered(choice, choice.offered[static_cast<std::size_t>(n - 1)], run, person)) return std::string();
    return ChoiceLine(run, person);
  };
  ui::OpenWindow(kChoiceWindowId, 1, 2, 80, 24, ui::kFrameDouble);
  ui::SetWindowColors();
  ui::WriteAt(3, 3, "Wählen Sie aus der unteren Liste den Test, dessen Auswertung Sie sehen"_cp);
  ui::WriteAt(3, 4, "möchten, mit den Cursortasten und <ENTER> oder durch Anklicken mit der"_cp);
  ui::WriteAt(3, 5, "Maus aus.");
  ui::WriteAt(3, 7, "Mit <ESC> oder Anklicken des Schließfeldes mit der Maus können Sie die"_cp);
  ui::WriteAt(3, 8, "Funktion \"Testauswertung\" abbrechen.");
  ui::PushHelpContext(help::kChooseEvaluation);
  const int k = ui::PickList(10, 22, lines, kChoiceText, kChoiceBack, ui::kFrameDouble, ChoiceTitle());
  ui::PopHelpContext();
  ui::CloseWindow(kChoiceWindowId);
  // A click below the last line chooses nothing, as Esc does.
  if (k < 1 || static_cast<std::size_t>(k) > choice.offered.size()) return;
  ResultRecord run;
  PersonRecord person;
  if (!ReadOffered(choice, choice.offered[static_cast<std::size_t>(k) - 1], run, person)) return;
  ShowEvaluation(run, person);
}

}  // namespace zor::evaluation
