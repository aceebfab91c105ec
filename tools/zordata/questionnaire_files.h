// A test's files <CODE>.F and <CODE>.A (analyse/testrun/questionnaire_files.h)
// from a source and back, texts scrambled by the programs' key stream.
#pragma once

#include <string>
#include <vector>

#include "tools/zordata/questionnaire_source.h"

namespace zor::zordata {

// The bytes of <CODE>.F and <CODE>.A, texts scrambled.
void EncodeTestFiles(const TestSource& test, std::string& questionFile, std::string& answerFile);

struct TestDecodeResult {
  TestSource test;
  std::vector<std::string> errors;  // the files cannot be turned into a source
  std::vector<std::string> notes;   // readable, but not everything survives
};
TestDecodeResult DecodeTestFiles(const std::string& code, const std::string& questionFile,
                                 const std::string& answerFile);

}  // namespace zor::zordata
