// The record layouts of a test's report texts: <code>.I, the index of text
// blocks (8-byte records), and <code>.W, the text pieces (67-byte records,
// texts scrambled). Shared by the evaluation and the data compiler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zor::evaluation {

inline constexpr std::size_t kIndexRecordSize = 8;
inline constexpr std::size_t kTextRecordSize = 67;
inline constexpr std::size_t kTextPieceCapacity = 65;

struct IndexRecord {
  std::int16_t BlockNo = 0;
  std::int32_t FirstLine = 0;  // record number in <code>.W, 0 = the first
  std::int16_t LineCount = 0;
  friend bool operator==(const IndexRecord&, const IndexRecord&) = default;
};

struct TextRecord {
  std::string Text;           // scrambled as stored, at most 65
  bool ParagraphEnd = false;  // the paragraph ends after this piece
  friend bool operator==(const TextRecord&, const TextRecord&) = default;
};

// Read… takes exactly one record's bytes (false for any other size). A length
// byte above 65 counts as 65; any non-zero ParagraphEnd byte is true.
// Write… gives one record; the bytes behind the text are zero.
bool ReadIndexRecord(std::string_view bytes, IndexRecord& rec);
std::string WriteIndexRecord(const IndexRecord& rec);
bool ReadTextRecord(std::string_view bytes, TextRecord& rec);
std::string WriteTextRecord(const TextRecord& rec);

// Field offsets, for the layout tests and the decompiler.
namespace layout {
inline constexpr std::size_t kIBlockNo = 0, kIFirstLine = 2, kILineCount = 6;
inline constexpr std::size_t kWText = 0, kWParagraphEnd = 66;
}  // namespace layout

}  // namespace zor::evaluation
