/*
 * Sends a test number to one of the five reports, either to write it or to list the text blocks
 * and questions its script can use. Both switches must agree on the numbers, where 4 is Feingefühl
 * and 5 Ausgeglichenheit. A number outside 1 to 5 writes nothing and gives empty lists.
 */
#include "analyse/evaluation/reports.h"

#include "analyse/evaluation/report_scripts.h"

namespace zor::evaluation {

namespace {

// By test number, in the order of the test table.
script::Survey SurveyOf(int testNo) {
  switch (testNo) {
    case 1: return script::SurveyStandardReport(script::kExtInt);
    case 2: return script::SurveySex();
    case 3: return script::SurveyStandardReport(script::kPolitik);
    case 4: return script::SurveyStandardReport(script::kFeingef);
    case 5: return script::SurveyStandardReport(script::kAusgegl);
    default: return {};
  }
}

}  // namespace

void WriteReport(int testNo, const persons::ResultRecord& result, bool male, const std::string& personName) {
  switch (testNo) {
    case 1: ReportExtInt(result, male, personName); break;
    case 2: ReportSex(result, male, personName); break;
    case 3: ReportPolitik(result, male, personName); break;
    case 4: ReportFeingef(result, male, personName); break;
    case 5: ReportAusgegl(result, male, personName); break;
    default: break;
  }
}

// The survey is made anew on each call, and nothing is written to the report.
std::vector<std::int16_t> ReportBlockNumbers(int testNo) { return SurveyOf(testNo).blocks; }

std::vector<QuestionRead> ReportQuestionReads(int testNo) { return SurveyOf(testNo).reads; }

}  // namespace zor::evaluation
