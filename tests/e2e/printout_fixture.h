// A real evaluation to print: the compiled EXTINT files of the build in the
// current directory, a person and a completed run, the report written into
// ERGEBNIS.TXT as the evaluation writes it; and the tools of poppler and
// iconv that read what a printout made.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "analyse/common/dates.h"
#include "analyse/evaluation/result_file.h"
#include "analyse/evaluation/select_evaluation.h"
#include "analyse/persons/records.h"
#include "analyse/printer/print_helper.h"
#include "analyse/printer/printer.h"
#include "analyse/testrun/key_stream.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "tests/support/session.h"
#include "tests/support/temp_dir.h"
#include "ui/screen.h"

namespace zor::testing {

using platform::headless::HeadlessBackend;

inline persons::PersonRecord Berger() {
  persons::PersonRecord p;
  p.Name = "Berger";
  p.Vorname = "Klaus";
  p.BirthDay = 2;
  p.BirthMonth = 7;
  p.BirthYear = 1961;
  p.Male = true;
  p.PersonId = 1;
  return p;
}

inline persons::ResultRecord CompletedExtint() {
  persons::ResultRecord r = persons::FreshResult();
  r.PersonId = 1;
  r.TestNo = 1;
  r.Completed = true;
  r.StartTime = common::PackDateTime(2026, 11, 3, 9, 30, 0);
  r.EndTime = common::PackDateTime(2026, 11, 3, 10, 12, 0);
  for (std::size_t q = 0; q < r.Answers.size(); ++q)
    r.Answers[q] = static_cast<char>(q < 191 ? persons::AnswerByte(static_cast<int>(q % 5) + 1) : persons::kNeverAnswered);
  for (std::size_t i = 0; i < persons::kScaleCount; ++i) {
    r.Score[i] = static_cast<std::int16_t>(12 + 3 * (i % 7));
    r.MaxScore[i] = 40;
  }
  return r;
}

inline void CopyExtintFiles() {
  const std::filesystem::path data = ZOR_RUN_DIR;
  for (const char* ext : {".F", ".A", ".I", ".W"}) {
    const std::string f = std::string("EXTINT") + ext;
    ASSERT_TRUE(std::filesystem::exists(data / f)) << f << " is not in " << ZOR_RUN_DIR;
    std::filesystem::copy_file(data / f, f, std::filesystem::copy_options::overwrite_existing);
  }
}

// The UI library started afresh on the session, the print helper of the
// build, the printer settings at their defaults; then body.
inline int RunPrintSession(HeadlessBackend& s, const std::function<void()>& body) {
  platform::FlushKeys();
  printer::SetPrintHelperPath(std::string(ZOR_RUN_DIR) + "/zordruck");
  return RunSession(s, [&] {
    platform::ResetScreen();
    ui::InitScreen();
    printer::ResetPrinterSettings();
    testrun::MakeKeyStream();
    evaluation::ResetResultCounters();
    body();
    return 0;
  });
}

// Writes the evaluation of the run into ERGEBNIS.TXT (call inside a session).
inline void WriteBergerEvaluation() { ASSERT_TRUE(evaluation::WriteEvaluation(CompletedExtint(), Berger())); }

// What a command prints on its standard output, and its exit code.
inline std::string Output(const std::string& command, int* exitCode = nullptr) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), p)) > 0) out.append(buffer.data(), n);
    const int status = ::pclose(p);
    if (exitCode) *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return out;
}

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs of blanks as one, for comparing text that pdftotext laid out.
inline std::string Squeezed(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const char d = c == '\n' || c == '\f' || c == '\t' ? ' ' : c;
    if (d == ' ' && !out.empty() && out.back() == ' ') continue;
    out += d;
  }
  return out;
}

}  // namespace zor::testing
