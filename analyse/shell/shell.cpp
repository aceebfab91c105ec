#include "analyse/shell/shell.h"

#include <string>
#include <string_view>

#include "analyse/common/help_contexts.h"
#include "analyse/common/log.h"
#include "analyse/common/menu_numbers.h"
#include "analyse/common/settings.h"
#include "analyse/evaluation/result_file.h"
#include "analyse/evaluation/select_evaluation.h"
#include "analyse/persons/data_folder.h"
#include "analyse/persons/results_file.h"
#include "analyse/printer/printer.h"
#include "analyse/shell/about.h"
#include "analyse/shell/menus.h"
#include "analyse/shell/rom_check.h"
#include "analyse/shell/usage.h"
#include "analyse/statistics/show_statistics.h"
#include "analyse/testrun/answer_sets.h"
#include "analyse/testrun/key_stream.h"
#include "analyse/testrun/questionnaire_run.h"
#include "platform/backend.h"
#include "platform/data_files.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "ui/help.h"
#include "ui/interrupt.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace zor::shell {
namespace {

using namespace zor::literals;

// Read once, when AnalyseMain evaluates the command line, so another source has to be set before
// that call. SetRomChecksumSource keeps it from becoming null.
RomChecksumSource romSource = &RomChecksum;

// The pair of log lines around a command that runs a whole dialogue.
void LogCallStart(std::string_view menuPath) { common::LogEvent("Function call: " + std::string(menuPath), 1); }
void LogCallEnd(std::string_view menuPath) {
  common::LogEvent("Function call terminated: " + std::string(menuPath), 1);
}

// Every subsystem brings its own state to the start value.
void InitSubsystems() {
  // The test files and report texts of a test, and the help pair, are read
  // from one place: here, or where the program is installed.
  platform::AddReadOnlyGroup({".F", ".A", ".I", ".W"});
  platform::AddReadOnlyGroup({".HIX", ".HLP"});
  ui::InitScreen();
  printer::ResetPrinterSettings();
  // These two are defaults only. AnalyseMain changes them after InitSubsystems, and a reset after
  // that point would undo the switches of the command line.
  common::SoundOn = true;
  common::SuperuserMode = false;
  testrun::MakeKeyStream();
  evaluation::ResetResultCounters();
  ui::MouseReset();
}

// The window is reset before clearing so that the whole screen is cleared. The attribute 0x0F is
// the same pair as SetTextColors(15, 0): background 0 in the high four bits, foreground 15 in the
// low four.
void RestoreScreen() {
  ui::MouseHide();
  ui::ShowCursor();
  platform::ResetTextWindow();
  ui::SetTextColors(15, 0);
  platform::SetTextAttr(0x0F);
  platform::ClearScreen();
}

// The end of Programm | Exit.
void ShutDown() {
  ui::AskToEndOnCtrlC(nullptr);
  printer::SavePrinterSettings(printer::kPrinterSettingsFile);
  ShowAbout();
  common::LogEvent("Normal end of program", 1);
  common::CloseLog();
  common::HideLogFile();
  RestoreScreen();
  platform::ClearScreen();
}

// Ja to Ctrl+C's question, wherever it was asked: the same end. A running
// test stays as it was stored with its last answer, folded into RESULTS.DAT
// as at an interruption, so that no journal outlives the session.
void EndOnCtrlC() {
  persons::FoldResultsJournal();
  ShutDown();
  platform::ExitProgram(0);
}

}  // namespace

void SetRomChecksumSource(RomChecksumSource source) { romSource = source != nullptr ? source : &RomChecksum; }

std::string_view MainStatusLine() {
  return "Mit <→>/<←> und <ENTER> oder mit der Maus einen Hauptmenüpunkt wählen."_cp;
}

bool DispatchCommand(std::int16_t commandCode) {
  using namespace common::commands;
  namespace help = common::help;
  switch (commandCode) {
    case kAbout:
      common::LogEvent("Function call: About program", 1);
      ShowAbout();
      break;
    case kExit:
      return false;
    case kMorePrograms:
      LogCallStart("Programm|Weitere Programme");
      ui::ShowHelpTopic(help::kMorePrograms);
      LogCallEnd("Programm|Weitere Programme");
      break;
    case kSuperuserData:
    case kViewLogfile:  // the log keeps nothing to view
      break;
    case kStartTest:
      LogCallStart("Test|Durchführen"_cp);
      // where no person or run could be stored, the form is not even opened
      if (persons::CheckDataFolder()) testrun::StartTest();
      LogCallEnd("Test|Durchführen"_cp);
      break;
    case kEvaluate:
      LogCallStart("Test|Auswerten");
      evaluation::SelectEvaluation();
      LogCallEnd("Test|Auswerten");
      break;
    case kShowStatistics:
      LogCallStart("Statistik|Anzeigen");
      statistics::ShowStatistics();
      LogCallEnd("Statistik|Anzeigen");
      break;
    case kPrinterType: printer::ChoosePrinterType(); break;
    case kPortLpt1:
    case kPortLpt2:
    case kPortCom1:
    case kPortCom2: printer::SelectPrinterPort(commandCode); break;
    case kPortFile: printer::AskPrinterFile(); break;
    case kPortSystemPrinter: printer::ChooseSystemPrinter(); break;
    case kPrinterSettings: printer::ShowPrinterSettings(); break;
    case kHelpMenuItems: ui::ShowHelpTopic(help::kMainMenu); break;
    case kHelpOperation: ui::ShowHelpTopic(help::kOperation); break;
    case kHelpHelpSystem: ui::ShowHelpTopic(help::kHelpSystem); break;
    case kHelpTestInstructions: ui::ShowHelpTopic(help::kTestInstructions); break;
    default:  // 0 after Esc, kPrinterPort after Esc in the port submenu
      break;
  }
  return true;
}

int AnalyseMain(int argc, char** argv) {
  InitSubsystems();
  common::LogEvent(std::string(60, '-'), 0);
  common::LogEvent("Start of program", 1);

  const CommandLine commandLine = ReadCommandLine(ProgramArguments(argc, argv), romSource, SuperuserChecksum());
  if (commandLine.showUsage) ShowUsage();
  if (commandLine.showVersion) platform::ExitProgram(0, VersionLine());
  if (commandLine.soundOff) common::SoundOn = false;
  if (commandLine.superuser) common::SuperuserMode = true;

  BuildMenus();
  testrun::InitAnswerSets();
  ui::HelpFileBase = "ZOR_HELP";
  // a missing or short PRINTER.OPT leaves the standard settings
  printer::LoadPrinterSettings(printer::kPrinterSettingsFile);
  // What a session killed in the middle of a test left in its journal.
  persons::ReplayResultsJournals();
  ui::PushHelpContext(common::help::kMainMenu);
  ui::AskToEndOnCtrlC(&EndOnCtrlC);
  ShowAbout();
  persons::CheckDataFolder();

  for (;;) {
    ui::WriteStatusLine(MainStatusLine());
    if (!DispatchCommand(RunMainMenu())) break;
  }

  ShutDown();
  return 0;
}

}  // namespace zor::shell
