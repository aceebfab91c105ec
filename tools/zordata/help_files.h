// The help file pair of the help viewer (ui/help_records.h) as topics.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/help_records.h"

namespace zor::zordata {

using ui::kHelpIndexRecordSize;
using ui::kHelpLineWidth;
using ui::kHelpMaxReferences;
using ui::kHelpTextRecordSize;
// What the viewer's window has room for: rows 4 to 23.
inline constexpr std::size_t kHelpShownRows = 20;

// One topic, all texts in CP437. `references` holds context numbers.
struct HelpTopic {
  std::uint16_t context = 0;
  std::string title;
  std::vector<std::string> lines;
  std::vector<std::uint16_t> references;
};

// Lays the topics out in their order: index record i is topic i, the text
// records follow each other topic by topic. The topics must be valid (unique
// contexts, every reference resolvable, at most nine, lines of at most 76).
void EncodeHelpFiles(const std::vector<HelpTopic>& topics, std::string& hix, std::string& hlp);

// Reads a file pair back. Problems that keep the files from being read are
// errors; bytes the viewer ignores that are not zero, and anything else that
// would not come back byte for byte, are notes.
struct HelpDecodeResult {
  std::vector<HelpTopic> topics;
  std::vector<std::string> errors;
  std::vector<std::string> notes;
};
HelpDecodeResult DecodeHelpFiles(std::string_view hix, std::string_view hlp);

}  // namespace zor::zordata
