// A report for the tests of the evaluation command: a few lines that say
// what it was given, framed by the page ends every report writes.
#include "analyse/evaluation/reports.h"
#include "analyse/evaluation/result_file.h"

namespace zor::evaluation {

void WriteReport(int testNo, const persons::ResultRecord& result, bool male, const std::string& personName) {
  EndPage();
  WriteResultLine("Bericht " + std::to_string(testNo) + (male ? " m " : " w ") + personName + " " +
                  std::to_string(result.Score[0]));
  EndPage();
}

}  // namespace zor::evaluation
