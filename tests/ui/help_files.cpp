/*
 * Builds help index and text records byte by byte, apart from the writer under test, so that tests
 * can compare against them or put together damaged files.
 */
#include "tests/ui/help_files.h"

#include "platform/cp437.h"
#include "platform/little_endian.h"
#include "tests/support/temp_dir.h"

namespace zor::ui::testing {

std::string IndexRecordBytes(int context, std::int32_t titleRecord, int lineCount, const std::vector<int>& refs) {
  std::string r(86, '\0');  // 8..33 and 70..85 are not read
  platform::PutI16(r, 0, static_cast<std::int16_t>(context));
  platform::PutI32(r, 2, titleRecord);
  platform::PutU8(r, 6, static_cast<std::uint8_t>(lineCount));
  platform::PutU8(r, 7, static_cast<std::uint8_t>(refs.size()));
  // Nine references fill bytes 34 to 69. The count byte still holds the full number, so 12
  // references give a count larger than the list.
  for (std::size_t k = 0; k < 9 && k < refs.size(); ++k) platform::PutI32(r, 34 + 4 * k, refs[k]);
  return r;
}

std::string LineRecordBytes(const std::string& utf8) {
  // Converted before the cut, since the limit of 76 counts CP437 bytes and an umlaut takes two in
  // UTF-8.
  std::string text = platform::Utf8ToCp437(utf8);
  if (text.size() > 76) text.resize(76);
  std::string r(1, static_cast<char>(text.size()));
  r += text;
  r.resize(77, '\0');
  return r;
}

void WriteHelpFiles(const std::string& base, const std::vector<HelpTopic>& topics) {
  std::string hix, hlp;
  int record = 0;
  for (const HelpTopic& t : topics) {
    const int lines = t.lineCountOverride >= 0 ? t.lineCountOverride : static_cast<int>(t.lines.size()) + 1;
    hix += IndexRecordBytes(t.context, record, lines, t.references);
    hlp += LineRecordBytes(t.title);
    for (const auto& l : t.lines) hlp += LineRecordBytes(l);
    // Advances by the records written, not by the override, so later titles stay right: after
    // topics of 1 and 2 lines the third title is record 2 + 3 = 5.
    record += 1 + static_cast<int>(t.lines.size());
  }
  zor::testing::TempDir::WriteFile(base + ".HIX", hix);
  zor::testing::TempDir::WriteFile(base + ".HLP", hlp);
}

}  // namespace zor::ui::testing
