// The test files: a YAML source per test (answer sets, topic headings and
// questions in the order they are asked) ↔ <CODE>.F and <CODE>.A with their
// texts scrambled by the programs' key stream.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "analyse/testrun/questionnaire_files.h"
#include "tools/zordata/source.h"

namespace zor::zordata {

// A test with plain (unscrambled) CP437 texts, records in file order.
struct TestSource {
  std::string code;
  std::vector<testrun::AnswerSetRecord> answerSets;
  std::vector<testrun::QuestionRecord> records;
};

// Reads and checks a source; false (with file:line messages) on any error.
bool ReadTestSource(const std::string& path, TestSource& test, Diagnostics& diag);
// The YAML source of a test, as the decompiler writes it.
std::string WriteTestSource(const TestSource& test, const std::string& comment);

// The bytes of <CODE>.F and <CODE>.A, texts scrambled.
void EncodeTestFiles(const TestSource& test, std::string& questionFile, std::string& answerFile);

struct TestDecodeResult {
  TestSource test;
  std::vector<std::string> errors;  // the files cannot be turned into a source
  std::vector<std::string> notes;   // readable, but not everything survives
};
TestDecodeResult DecodeTestFiles(const std::string& code, const std::string& questionFile,
                                 const std::string& answerFile);

int CompileTest(const std::string& sourcePath, const std::string& outDir, bool strict,
                std::ostream& err);
int DecompileTest(const std::string& dir, const std::string& code, const std::string& outPath,
                  std::ostream& err);

}  // namespace zor::zordata
