// The five test reports. Each expects ERGEBNIS.TXT open with the cover page
// written and leaves it open with the last page ended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analyse/persons/records.h"

namespace zor::evaluation {

void ReportExtInt(const persons::ResultRecord& result, bool male, const std::string& personName);
void ReportPolitik(const persons::ResultRecord& result, bool male, const std::string& personName);
void ReportAusgegl(const persons::ResultRecord& result, bool male, const std::string& personName);
void ReportFeingef(const persons::ResultRecord& result, bool male, const std::string& personName);
void ReportSex(const persons::ResultRecord& result, bool male, const std::string& personName);

// The report of test 1..5 (TestTable order); nothing for another number.
void WriteReport(int testNo, const persons::ResultRecord& result, bool male,
                 const std::string& personName);

// What a report script can write and read, for the checks of the content
// against its script: every block number it can write (sorted, once each),
// and every question it reads with the letter of the section that reads it.
struct QuestionRead {
  int question;
  char letter;
};
std::vector<std::int16_t> ReportBlockNumbers(int testNo);
std::vector<QuestionRead> ReportQuestionReads(int testNo);

}  // namespace zor::evaluation
