#include "analyse/evaluation/report_skeleton.h"

#include "analyse/common/fatal.h"
#include "analyse/evaluation/report_pieces.h"
#include "analyse/evaluation/report_texts.h"
#include "analyse/evaluation/result_file.h"
#include "analyse/testrun/question_file.h"
#include "ui/progress.h"

namespace zor::evaluation::script {

namespace {

constexpr int kBarLabelWidth = 25;
constexpr char kRule = static_cast<char>(196);  // ─

const SubArea& SubAreaOf(const StandardReport& report, char letter) {
  for (const SubArea& area : report.subAreas)
    if (area.letter == letter) return area;
  return report.subAreas.front();  // every section names a letter of its table
}

long double Points(const persons::ResultRecord& result, char letter) {
  return result.Score[persons::ScaleIndex(letter)];
}
long double MaxPoints(const persons::ResultRecord& result, char letter) {
  return result.MaxScore[persons::ScaleIndex(letter)];
}

}  // namespace

void BeginReport(std::string_view code) {
  ui::ProgressOpen("Testbereich wird ausgewertet...");
  EndPage();  // the cover page
  OpenReportTexts(code);
}

void CheckQuestionFile(std::string_view code) {
  // Nothing of it is used; a report only goes on while its test is there.
  testrun::QuestionFile file;
  if (!file.Open(code)) common::FatalFileError("Kann Datei " + std::string(code) + ".F nicht lesen.");
  file.Close();
}

bool PageCheck(int limit) {
  if (!PageLimitReached(limit)) return false;
  EndPage();
  return true;
}

void EndSection(bool isShort, int pageCheck, double percent) {
  if (isShort) {
    EndParagraph();
  } else {
    EndParagraph();
    EndParagraph();
    EndParagraph();
    // Checked last, so that the line count is taken after the paragraphs have been ended.
    PageCheck(pageCheck);
  }
  ui::ProgressUpdate(percent);
}

void WriteSummaryOpening(std::string_view title, std::int16_t block, int beforeCheck, int afterCheck,
                         int linesOnNewPage) {
  if (!PageCheck(beforeCheck))
    for (int i = 0; i < 3; ++i) WriteResultLine("");
  WriteResultLine(std::string(title));
  // The rule matches the title's width because the title holds one byte per character; in a
  // multi-byte encoding it would come out too long.
  WriteResultLine(std::string(title.size(), kRule));
  WriteResultLine("");
  WriteTextBlock(block);
  // Nothing follows that would end its last paragraph: a text whose source
  // does not end it must not be lost in the buffer.
  if (ParagraphPending()) EndParagraph();
  const bool ended = PageCheck(afterCheck);
  for (int i = 0, n = ended ? linesOnNewPage : 2; i < n; ++i) WriteResultLine("");
}

std::string BarLabel(const std::string& personName) {
  // The test must come before the subtraction below, which is unsigned and would wrap for a longer
  // name. A name of 10 characters gets 15 spaces in front, one of 30 keeps its first 25.
  if (personName.size() >= kBarLabelWidth) return personName.substr(0, kBarLabelWidth);
  return std::string(kBarLabelWidth - personName.size(), ' ') + personName;
}

void EndReport() {
  EndPage();
  CloseReportTexts();
  ui::ProgressClose();
}

void WriteStandardReport(const StandardReport& report, const persons::ResultRecord& result, bool male,
                         const std::string& personName) {
  const Layout& layout = report.layout;
  BeginReport(report.code);
  int k = 0;
  for (const Section& section : report.sections) {
    ++k;
    const SubArea& area = SubAreaOf(report, section.letter);
    CheckQuestionFile(report.code);
    WriteScaleHeader(area.name.Padded(), Points(result, section.letter), MaxPoints(result, section.letter),
                     area.average);
    // Both values become fractions of 40 so that they can be compared: a score of 30 and an
    // average of 20 give 0.75 and 0.5.
    WriteRelativeText(Score40(result, section.letter) / 40.0L, area.average / 40.0L, section.base);
    RunItems(section.items, result, male, section.letter);
    const bool last = k == static_cast<int>(report.sections.size());
    // The percentage is the total reached so far, not an increase, hence the product with k. Only
    // the last section can be short, and only if the layout asks for it.
    EndSection(last && layout.lastSectionShort, layout.afterSection, layout.progressStep * k);
  }
  WriteSummaryOpening(report.summaryTitle, report.summaryBlock, layout.beforeSummary, layout.afterSummaryText, 0);
  const std::string label = BarLabel(personName);
  for (const Section& section : report.sections) {
    const SubArea& area = SubAreaOf(report, section.letter);
    WriteSummaryBlock(area.name.Padded(), label, Points(result, section.letter), MaxPoints(result, section.letter),
                      area.average, 40.0L, std::string(area.lowPole), std::string(area.highPole));
  }
  EndReport();
}

Survey SurveyStandardReport(const StandardReport& report) {
  Survey survey;
  for (const Section& section : report.sections) {
    // The relative text of a section has five blocks in a row, so a base of 100 lists 100 to 104.
    for (int i = 0; i < 5; ++i) survey.AddBlock(static_cast<std::int16_t>(section.base + i));
    SurveyItems(section.items, section.letter, survey);
  }
  survey.AddBlock(report.summaryBlock);
  survey.Finish();
  return survey;
}

}  // namespace zor::evaluation::script
