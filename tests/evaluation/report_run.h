// Running a report as the evaluation does — ERGEBNIS.TXT created, the report
// written, the file closed — on the headless backend in the current
// directory, with numbered report texts, and reading back what it wrote.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyse/evaluation/reports.h"
#include "analyse/evaluation/result_file.h"
#include "analyse/persons/records.h"
#include "analyse/testrun/key_stream.h"
#include "analyse/testrun/questionnaire_files.h"
#include "platform/screen.h"
#include "tests/support/numbered_report_texts.h"
#include "tests/support/session.h"
#include "tests/support/temp_dir.h"
#include "ui/screen.h"

namespace zor::evaluation::testing {

using persons::ResultRecord;

inline std::string CodeOf(int testNo) { return std::string(testrun::FindTest(testNo)->code); }

// Every question answered with value; every letter at score of maximum.
inline ResultRecord Answered(int value, int score = 40, int maximum = 40) {
  ResultRecord r = persons::FreshResult();
  r.Completed = true;
  for (auto& c : r.Answers) c = static_cast<char>(persons::AnswerByte(value));
  r.Score.fill(static_cast<std::int16_t>(score));
  r.MaxScore.fill(static_cast<std::int16_t>(maximum));
  return r;
}

inline void SetAnswer(ResultRecord& r, int question, int value) {
  r.Answers[static_cast<std::size_t>(question - 1)] = static_cast<char>(persons::AnswerByte(value));
}
inline void SetNotAnswered(ResultRecord& r, int question) {
  r.Answers[static_cast<std::size_t>(question - 1)] = static_cast<char>(persons::kNotAnswered);
}
// Score40 = points exactly.
inline void SetScore40(ResultRecord& r, char letter, int points) {
  r.Score[persons::ScaleIndex(letter)] = static_cast<std::int16_t>(points);
  r.MaxScore[persons::ScaleIndex(letter)] = 40;
}

// The test's files in the current directory: numbered texts and a question file.
inline void WriteTestFixture(int testNo) {
  const std::string code = CodeOf(testNo);
  if (!zor::testing::TempDir::Exists(code + ".I")) zor::testing::WriteNumberedReportTexts(code);
  if (!zor::testing::TempDir::Exists(code + ".F")) zor::testing::TempDir::WriteFile(code + ".F", "");
}

// ERGEBNIS.TXT as the report wrote it (no cover page: the report's first
// EndPage ends an empty one).
inline std::string RunReport(int testNo, const ResultRecord& r, bool male = true,
                             const std::string& name = "Muster Erika") {
  testrun::MakeKeyStream();
  WriteTestFixture(testNo);
  platform::headless::HeadlessBackend session;
  zor::testing::RunSession(session, [&] {
    platform::ResetScreen();
    ui::InitScreen();
    ResetResultCounters();
    if (!CreateResultFile()) return 1;
    SetReportTitle("Testergebnis");
    WriteReport(testNo, r, male, name);
    CloseResultFile();
    return 0;
  });
  return zor::testing::TempDir::ReadFile(std::string(kResultFileName));
}

inline std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < file.size()) {
    const std::size_t end = file.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(file.substr(at));
      break;
    }
    lines.push_back(file.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The numbers of the text blocks in the order they were written.
inline std::vector<int> WrittenBlocks(const std::string& file) {
  std::vector<int> blocks;
  for (const std::string& line : Lines(file)) {
    if (line.empty() || line.size() > 5) continue;
    if (line.find_first_not_of("0123456789") != std::string::npos) continue;
    blocks.push_back(std::stoi(line));
  }
  return blocks;
}

inline std::vector<int> BlocksIn(const std::vector<int>& blocks, int first, int last) {
  std::vector<int> out;
  for (int b : blocks)
    if (b >= first && b <= last) out.push_back(b);
  return out;
}

}  // namespace zor::evaluation::testing
