// The report texts of a test: the block index <code>.I held in memory and the
// text file <code>.W read record by record, poured into ERGEBNIS.TXT as
// justified paragraphs of 65 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "analyse/evaluation/report_records.h"

namespace zor::evaluation {

inline constexpr int kReportLineWidth = 65;

// Loads <code>.I, opens <code>.W; a missing file stops the program.
void OpenReportTexts(std::string_view code);
void CloseReportTexts();

// FirstLine of the last index record with that number, or -1 (lineCount
// then unchanged).
std::int32_t FindTextBlock(std::int16_t blockNo, std::int16_t& lineCount);
void WriteTextBlock(std::int16_t blockNo);
void AddParagraphText(const std::string& text);
void EndParagraph();
// Whether text of the current paragraph still waits for its line.
bool ParagraphPending();
void JustifyLine(std::string& line, int width = kReportLineWidth);

}  // namespace zor::evaluation
