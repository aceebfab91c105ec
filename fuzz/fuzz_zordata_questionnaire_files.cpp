// zordata's decompiler on any <CODE>.F/<CODE>.A pair. Files it can read give
// a source that compiles again; without notes, to the very same bytes.
//
// Input: a byte choosing the test code, Part() <CODE>.A, the rest <CODE>.F.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "analyse/testrun/questionnaire_files.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/zordata_support.h"
#include "tools/zordata/questionnaire_files.h"
#include "tools/zordata/questionnaire_source.h"
#include "tools/zordata/questionnaire_writer.h"

using namespace zor::zordata;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zor::fuzz::EnterPrivateDirectory();
  zor::fuzz::Input in(data, size);
  const std::string code(zor::testrun::FindTest(1 + in.Byte() % zor::testrun::kTestCount)->code);
  const std::string a(in.Part());
  const std::string f(in.Rest());
  const TestDecodeResult decoded = DecodeTestFiles(code, f, a);
  if (!decoded.errors.empty()) return 0;

  std::string f2, a2;
  EncodeTestFiles(decoded.test, f2, a2);
  if (decoded.notes.empty() && (f2 != f || a2 != a)) {
    std::fprintf(stderr, "test files without notes do not compile back to their bytes\n");
    std::abort();
  }
  // That the decompiled source compiles again is checked on request only: the
  // decompiler takes some files that the compiler refuses (see fuzz/README.md).
  // Empty files decode too, but a source needs answer sets and questions.
  if (!zor::fuzz::Strict() || decoded.test.answerSets.empty() || decoded.test.records.empty()) return 0;
  zor::fuzz::WriteFile("test.yaml", WriteTestSource(decoded.test, "Probe"));
  std::ostringstream messages;
  Diagnostics diag("test.yaml", messages);
  TestSource again;
  if (!ReadTestSource("test.yaml", again, diag)) {
    std::fprintf(stderr, "decompiled source does not compile:\n%s\n", messages.str().c_str());
    std::abort();
  }
  if (decoded.notes.empty() && !zor::fuzz::SameTest(again, decoded.test)) std::abort();
  return 0;
}
