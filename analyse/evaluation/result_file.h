// ERGEBNIS.TXT: the report of the last evaluation, in pages of 45 counted
// lines with a rule and a footer, its view in the list box and its printout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zor::evaluation {

inline constexpr std::string_view kResultFileName = "ERGEBNIS.TXT";
inline constexpr int kPageLines = 45;

void ResetResultCounters();
// False (after the message) when the file cannot be created.
bool CreateResultFile();
void WriteResultLine(const std::string& line);
void EndPage();
// The text centred in the 65-character report width.
std::string CenterLine(const std::string& text);
// False when the report could not be stored; the previous file is kept.
bool CloseResultFile();
void ShowResultFile();
void PrintResultFile();

std::int16_t ResultLineCount();
void SetReportTitle(const std::string& title);

}  // namespace zor::evaluation
