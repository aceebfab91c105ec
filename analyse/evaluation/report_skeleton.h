// The frame every report shares: progress window, sections with their page
// checks, the summary; and the whole of the four reports that differ only by
// their tables (Extraversion/Introversion, Politik, Ausgeglichenheit,
// Feingefühl). The Sexualität report builds its own from the same pieces.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "analyse/evaluation/report_script.h"
#include "analyse/evaluation/sub_areas.h"
#include "analyse/persons/records.h"

namespace zor::evaluation::script {

using evaluation::SubArea;

// One section of a script: letter, base block of its relative text, items.
struct Section {
  char letter;
  std::int16_t base;
  std::span<const Item> items;
};

struct Layout {
  int afterSection;       // page check after each section
  bool lastSectionShort;  // the last section: one EndParagraph, no page check
  double progressStep;    // percent per section
  int beforeSummary;      // page check before the summary
  int afterSummaryText;   // page check after the summary text
};

struct StandardReport {
  std::string_view code;
  std::span<const SubArea> subAreas;
  std::span<const Section> sections;  // in section order
  std::int16_t summaryBlock;
  std::string_view summaryTitle;
  Layout layout;
};

void WriteStandardReport(const StandardReport& report, const persons::ResultRecord& result, bool male,
                         const std::string& personName);
Survey SurveyStandardReport(const StandardReport& report);

// --- the shared pieces ----------------------------------------------------------

// Progress window, the end of the cover page, the test's texts.
void BeginReport(std::string_view code);
// The question file must still be readable, or the program stops.
void CheckQuestionFile(std::string_view code);
// EndPage when ResultLineCount modulo 45 is above limit; true when it did.
bool PageCheck(int limit);
// The empty lines after a section's items, its page check and progress.
void EndSection(bool isShort, int pageCheck, double percent);
// Title, rule, summary text and the empty lines before the first block;
// linesOnNewPage: empty lines when the check after the text ended the page.
void WriteSummaryOpening(std::string_view title, std::int16_t block, int beforeCheck, int afterCheck,
                         int linesOnNewPage);
// The person's name cut to 25 characters or right-aligned in 25.
std::string BarLabel(const std::string& personName);
// The last page ended, the texts closed, the progress window gone.
void EndReport();

}  // namespace zor::evaluation::script
