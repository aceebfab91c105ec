// The help contexts of analyse: the topic numbers of ZOR_HELP.HIX that each
// dialogue shows on F1 (the help source in data/help/ gives them their texts).
#pragma once

namespace zor::common::help {

inline constexpr int kMainMenu = 1;
inline constexpr int kComparisonChart = 7;
inline constexpr int kPrinting = 8;
inline constexpr int kHelpSystem = 10;
inline constexpr int kOperation = 11;
// The list of the system's printers (Optionen|Druckerport|Systemdrucker).
inline constexpr int kSystemPrinters = 16;
inline constexpr int kTestInstructions = 100;
inline constexpr int kNewPerson = 900;
inline constexpr int kConfirmPerson = 901;
inline constexpr int kPersonList = 902;
inline constexpr int kInterruptTest = 903;
inline constexpr int kResumeTest = 904;
inline constexpr int kChooseTest = 906;
inline constexpr int kNoCompletedTest = 907;
inline constexpr int kChooseEvaluation = 908;
inline constexpr int kNoStatistics = 909;
inline constexpr int kReport = 1000;
inline constexpr int kResultFile = 1001;
inline constexpr int kChangeAnswer = 1100;
inline constexpr int kTestPassword = 2000;
inline constexpr int kEvaluationPassword = 2020;
inline constexpr int kWrongEvaluationPassword = 2030;
inline constexpr int kResumePassword = 2040;
inline constexpr int kWrongResumePassword = 2050;
inline constexpr int kMorePrograms = 61000;
inline constexpr int kTestCompleted = 65000;

}  // namespace zor::common::help
