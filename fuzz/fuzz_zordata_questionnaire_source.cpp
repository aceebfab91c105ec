// zordata's YAML source of a test, as anyone may write it. What it accepts
// compiles into <CODE>.F and <CODE>.A, decompiles to the same test, and its
// decompiled source reads back as the same test.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "fuzz/fuzz_support.h"
#include "fuzz/zordata_support.h"
#include "tools/zordata/questionnaire_files.h"
#include "tools/zordata/questionnaire_source.h"
#include "tools/zordata/questionnaire_writer.h"

using namespace zor::zordata;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zor::fuzz::EnterPrivateDirectory();
  zor::fuzz::WriteFile("test.yaml", std::string_view(reinterpret_cast<const char*>(data), size));
  std::ostringstream messages;
  Diagnostics diag("test.yaml", messages);
  TestSource test;
  if (!ReadTestSource("test.yaml", test, diag)) return 0;

  std::string f, a;
  EncodeTestFiles(test, f, a);
  const TestDecodeResult decoded = DecodeTestFiles(test.code, f, a);
  if (!decoded.errors.empty() || !zor::fuzz::SameTest(decoded.test, test)) {
    std::fprintf(stderr, "compiled test files do not decompile to their test\n");
    for (const auto& e : decoded.errors) std::fprintf(stderr, "  %s\n", e.c_str());
    std::abort();
  }
  zor::fuzz::WriteFile("again.yaml", WriteTestSource(test, "Probe"));
  std::ostringstream againMessages;
  Diagnostics againDiag("again.yaml", againMessages);
  TestSource again;
  if (!ReadTestSource("again.yaml", again, againDiag) || !zor::fuzz::SameTest(again, test)) {
    std::fprintf(stderr, "decompiled source does not read back:\n%s\n", againMessages.str().c_str());
    std::abort();
  }
  return 0;
}
