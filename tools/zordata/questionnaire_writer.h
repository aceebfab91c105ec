// A test as the YAML source the decompiler writes: one line per question,
// headings without what they would say by default.
#pragma once

#include <string>

#include "tools/zordata/questionnaire_source.h"

namespace zor::zordata {

std::string WriteTestSource(const TestSource& test, const std::string& comment);

}  // namespace zor::zordata
