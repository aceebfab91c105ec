// `zordata test`: compile a test's source into <CODE>.F and <CODE>.A, and
// decompile them back into a source.
#pragma once

#include <iosfwd>
#include <string>

namespace zor::zordata {

// 0 on success, 1 after errors (nothing is written then); with `strict`
// warnings count as errors.
int CompileTest(const std::string& sourcePath, const std::string& outDir, bool strict,
                std::ostream& err);
// <dir>/<CODE>.F + .A → YAML.
int DecompileTest(const std::string& dir, const std::string& code, const std::string& outPath,
                  std::ostream& err);

}  // namespace zor::zordata
