// The help file pair: <BASE>.HIX, one 86-byte index record per topic, and
// <BASE>.HLP, one 77-byte record per line (the topic's title, then its text
// lines). The help viewer reads them; the data compiler writes them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/little_endian.h"

namespace zor::ui {

inline constexpr std::size_t kHelpIndexRecordSize = 86;
inline constexpr std::size_t kHelpTextRecordSize = 77;
inline constexpr std::size_t kHelpLineWidth = 76;
inline constexpr std::size_t kHelpMaxReferences = 9;

struct HelpIndexRecord {
  std::uint16_t context = 0;
  std::int32_t firstText = 0;      // .HLP record of the title
  std::uint8_t lineCount = 0;      // the title and the text lines
  std::uint8_t referenceCount = 0;  // as stored; only the first nine exist
  std::array<std::int32_t, kHelpMaxReferences> references{};  // .HIX records
  friend bool operator==(const HelpIndexRecord&, const HelpIndexRecord&) = default;
};

// Field offsets; the bytes between the counts and the first reference are unused.
namespace help_layout {
inline constexpr std::size_t kContext = 0, kFirstText = 2, kLineCount = 6, kReferenceCount = 7;
// Reference k (1..9).
constexpr std::size_t Reference(std::size_t k) { return 30 + 4 * k; }
}  // namespace help_layout

// bytes is one whole index record.
inline HelpIndexRecord ReadHelpIndexRecord(std::string_view bytes) {
  HelpIndexRecord rec;
  rec.context = platform::GetU16(bytes, help_layout::kContext);
  rec.firstText = platform::GetI32(bytes, help_layout::kFirstText);
  rec.lineCount = platform::GetU8(bytes, help_layout::kLineCount);
  rec.referenceCount = platform::GetU8(bytes, help_layout::kReferenceCount);
  for (std::size_t k = 1; k <= kHelpMaxReferences; ++k)
    rec.references[k - 1] = platform::GetI32(bytes, help_layout::Reference(k));
  return rec;
}

// Unused bytes are zero.
inline std::string WriteHelpIndexRecord(const HelpIndexRecord& rec) {
  std::string bytes(kHelpIndexRecordSize, '\0');
  platform::PutU16(bytes, help_layout::kContext, rec.context);
  platform::PutI32(bytes, help_layout::kFirstText, rec.firstText);
  platform::PutU8(bytes, help_layout::kLineCount, rec.lineCount);
  platform::PutU8(bytes, help_layout::kReferenceCount, rec.referenceCount);
  for (std::size_t k = 1; k <= kHelpMaxReferences; ++k)
    platform::PutI32(bytes, help_layout::Reference(k), rec.references[k - 1]);
  return bytes;
}

// bytes is one whole text record: a length byte, then the text. A length
// above 76 is cut to 76.
inline std::string ReadHelpTextRecord(std::string_view bytes) {
  const std::size_t len = std::min<std::size_t>(platform::GetU8(bytes, 0), kHelpLineWidth);
  return std::string(bytes.substr(1, len));
}

// The text cut to 76 characters; the bytes behind it are zero.
inline std::string WriteHelpTextRecord(std::string_view text) {
  std::string bytes(kHelpTextRecordSize, '\0');
  const std::size_t len = std::min(text.size(), kHelpLineWidth);
  platform::PutU8(bytes, 0, static_cast<std::uint8_t>(len));
  bytes.replace(1, len, text.substr(0, len));
  return bytes;
}

}  // namespace zor::ui
