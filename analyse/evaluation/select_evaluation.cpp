#include "analyse/evaluation/select_evaluation.h"

#include <forward_list>
#include <string>
#include <vector>

#include "analyse/common/dates.h"
#include "analyse/common/help_contexts.h"
#include "analyse/common/log.h"
#include "analyse/evaluation/reports.h"
#include "analyse/evaluation/result_file.h"
#include "analyse/persons/person_list.h"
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
  WriteResultLine(std::string(1, kWideMarker) + "         AUSWERTUNG DER");
  EmptyLines(2);
  WriteResultLine(std::string(1, kWideMarker) + std::string("     PERSÖNLICHKEITSANALYSE"_cp));
  EmptyLines(2);
  WriteResultLine(CenterLine("Name des Tests: " + DisplayName(result.TestNo)));
  EmptyLines(5);
  WriteResultLine(CenterLine("Die Persönlichkeitsanalyse wurde durchgeführt von:"_cp));
  EmptyLines(1);
  WriteResultLine(kBoldMarker + CenterLine((person.Male ? "Herrn " : "Frau ") + FullName(person) + ","));
  EmptyLines(1);
  WriteResultLine(kBoldMarker + CenterLine("geboren am: " + BirthDate(person)));
  EmptyLines(2);
  WriteResultLine(CenterLine("Testbeginn: " + common::FormatDateTimeLong(result.StartTime)));
  EmptyLines(1);
  WriteResultLine(CenterLine("Testende:   " + common::FormatDateTimeLong(result.EndTime)));
}

}  // namespace

bool WriteEvaluation(const ResultRecord& result, const PersonRecord& person) {
  if (!CreateResultFile()) return false;
  if (const std::string_view title = ReportTitleOf(result.TestNo); !title.empty()) SetReportTitle(title);
  WriteCoverPage(result, person);
  if (testrun::FindTest(result.TestNo) != nullptr) common::LogEvent("Name of test: " + DisplayName(result.TestNo), 0);
  common::LogEvent("Name of person: " + FullName(person), 0);
  WriteReport(result.TestNo, result, person.Male, FullName(person));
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

void SelectEvaluation() {
  std::forward_list<PersonRecord> persons;
  persons::LoadPersonList(persons);
  std::vector<ResultRecord> runs;
  persons::ReadResults(runs);  // an unreadable file offers nothing
  std::vector<ResultRecord> offered;
  ui::LineList lines;
  for (const ResultRecord& run : runs) {
    if (!run.Completed) continue;
    for (const PersonRecord& person : persons) {
      if (static_cast<std::int32_t>(person.PersonId) != run.PersonId) continue;
      ui::AddListLine(lines, ChoiceLine(run, person));
      offered.push_back(run);
    }
  }
  if (lines.empty()) {
    ui::PushHelpContext(help::kNoCompletedTest);
    ui::MessageOk("Es wurde noch kein Test abgeschlossen,", "", "der ausgewertet werden könnte."_cp);
    ui::PopHelpContext();
    return;
  }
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
  if (k < 1 || static_cast<std::size_t>(k) > offered.size()) return;
  const ResultRecord& run = offered[static_cast<std::size_t>(k) - 1];
  for (const PersonRecord& person : persons) {
    if (static_cast<std::int32_t>(person.PersonId) == run.PersonId) {
      ShowEvaluation(run, person);
      return;
    }
  }
}

}  // namespace zor::evaluation
