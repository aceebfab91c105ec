// Writes help file pairs for the tests: <base>.HIX with 86-byte index records
// and <base>.HLP with 77-byte line records, as the viewer reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zor::ui::testing {

struct HelpTopic {
  int context = 0;
  std::string title;               // UTF-8
  std::vector<std::string> lines;  // UTF-8, text lines after the title
  std::vector<int> references;     // index record numbers of the referenced topics
  int lineCountOverride = -1;      // a line count that differs from the lines written
};

// Raw records, for damaged files.
std::string IndexRecordBytes(int context, std::int32_t titleRecord, int lineCount, const std::vector<int>& refs);
std::string LineRecordBytes(const std::string& utf8);

// Writes <base>.HIX and <base>.HLP in the current directory. Topics are laid
// out one after the other in the text file; the returned bytes are what was
// written (index first, then text).
void WriteHelpFiles(const std::string& base, const std::vector<HelpTopic>& topics);

}  // namespace zor::ui::testing
