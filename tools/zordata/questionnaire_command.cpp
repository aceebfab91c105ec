#include "tools/zordata/questionnaire_command.h"

#include <iostream>
#include <vector>

#include "tools/zordata/command.h"
#include "tools/zordata/questionnaire_files.h"
#include "tools/zordata/questionnaire_source.h"
#include "tools/zordata/questionnaire_writer.h"

namespace zor::zordata {

int CompileTest(const std::string& sourcePath, const std::string& outDir, bool strict, std::ostream& err) {
  Diagnostics diag(sourcePath, err);
  TestSource test;
  if (!SourceAccepted(ReadTestSource(sourcePath, test, diag), diag, strict, err)) return 1;
  std::string f;
  std::string a;
  EncodeTestFiles(test, f, a);
  const std::string stem = outDir + "/" + test.code;
  // The .F goes out first; if that fails, the .A is not attempted.
  if (WriteOutput(stem + ".F", f, err) != 0) return 1;
  return WriteOutput(stem + ".A", a, err);
}

int DecompileTest(const std::string& dir, const std::string& code, const std::string& outPath, std::ostream& err) {
  const std::string stem = dir + "/" + code;
  std::string f;
  std::string a;
  if (!ReadInput(stem + ".F", f, err) || !ReadInput(stem + ".A", a, err)) return 1;
  const TestDecodeResult decoded = DecodeTestFiles(code, f, a);
  for (const std::string& e : decoded.errors) err << dir << "/" << e << '\n';
  if (!decoded.errors.empty()) return 1;
  // Notes do not stop the run: the YAML is still written, without the bytes or answers they name.
  for (const std::string& n : decoded.notes) err << dir << "/" << n << " (Hinweis)\n";
  const std::string yaml =
      WriteTestSource(decoded.test, "Test " + code + ", zurückübersetzt aus " + code + ".F und " + code + ".A");
  return WriteOutput(outPath, yaml, err);
}

namespace {

int RunQuestionnaireCommand(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool strict = false;
  // The predicate sets strict as a side effect while it removes the flag, so --strict may stand
  // anywhere and the size checks below count only the other arguments: `compile --strict a.yaml
  // out` leaves three.
  std::erase_if(args, [&](const std::string& a) { return a == "--strict" && (strict = true); });
  if (args.size() == 3 && args[0] == "compile") return CompileTest(args[1], args[2], strict, std::cerr);
  if (args.size() == 4 && args[0] == "decompile") return DecompileTest(args[1], args[2], args[3], std::cerr);
  std::cerr << "Aufruf: zordata test compile [--strict] <quelle.yaml> <zielordner>\n"
               "        zordata test decompile <ordner> <KÜRZEL> <ziel.yaml>\n";
  return 2;
}

const bool registered = RegisterCommand(
    {"test",
     "test compile [--strict] <quelle.yaml> <zielordner>   → KÜRZEL.F, KÜRZEL.A\n"
     "test decompile <ordner> <KÜRZEL> <ziel.yaml>",
     &RunQuestionnaireCommand});

}  // namespace
}  // namespace zor::zordata
