#include "tests/ui/help_files.h"

#include "platform/cp437.h"
#include "tests/support/temp_dir.h"

namespace zor::ui::testing {

namespace {
void PutLe(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
}  // namespace

std::string IndexRecordBytes(int context, std::int32_t titleRecord, int lineCount, const std::vector<int>& refs) {
  std::string r;
  PutLe(r, static_cast<std::uint16_t>(static_cast<std::int16_t>(context)), 2);
  PutLe(r, static_cast<std::uint32_t>(titleRecord), 4);
  r.push_back(static_cast<char>(lineCount));
  r.push_back(static_cast<char>(refs.size()));
  r.append(26, '\0');  // 8..33: not read
  for (std::size_t k = 0; k < 9; ++k) PutLe(r, k < refs.size() ? static_cast<std::uint32_t>(refs[k]) : 0u, 4);
  r.append(16, '\0');
  return r;
}

std::string LineRecordBytes(const std::string& utf8) {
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
    record += 1 + static_cast<int>(t.lines.size());
  }
  zor::testing::TempDir::WriteFile(base + ".HIX", hix);
  zor::testing::TempDir::WriteFile(base + ".HLP", hlp);
}

}  // namespace zor::ui::testing
