// The menu numbers of analyse and the command codes they make. A title's
// number is also the id of its pull-down; a choice gives the command code
// title + item (+ the item of the port submenu).
#pragma once

namespace zor::common {

inline constexpr int kMenuProgramm = 1000;
inline constexpr int kMenuTest = 2000;
inline constexpr int kMenuStatistik = 4000;
inline constexpr int kMenuOptionen = 5000;
inline constexpr int kMenuDruckerport = 5100;
inline constexpr int kMenuHilfe = 6000;
inline constexpr int kMenuTestChoice = 50000;
// Scale menu of test n (1..5).
constexpr int ScaleMenuId(int testNo) { return 40000 + 10 * (testNo - 1); }

namespace commands {
inline constexpr int kAbout = 1001;
inline constexpr int kExit = 1003;
inline constexpr int kMorePrograms = 1005;
inline constexpr int kSuperuserData = 1010;
inline constexpr int kViewLogfile = 1011;
inline constexpr int kStartTest = 2001;
inline constexpr int kEvaluate = 2002;
inline constexpr int kShowStatistics = 4001;
inline constexpr int kPrinterType = 5001;
// The port submenu's title item; alone (Esc in the submenu) it does nothing.
inline constexpr int kPrinterPort = 5002;
inline constexpr int kPortLpt1 = 5011;
inline constexpr int kPortLpt2 = 5012;
inline constexpr int kPortCom1 = 5013;
inline constexpr int kPortCom2 = 5014;
inline constexpr int kPortFile = 5015;
// Added to the port submenu: a printer of the system (a CUPS queue).
inline constexpr int kPortSystemPrinter = 5016;
inline constexpr int kPrinterSettings = 5020;
inline constexpr int kHelpMenuItems = 6001;
inline constexpr int kHelpOperation = 6002;
inline constexpr int kHelpHelpSystem = 6003;
inline constexpr int kHelpTestInstructions = 6004;
}  // namespace commands

}  // namespace zor::common
