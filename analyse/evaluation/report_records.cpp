/*
 * Converts between fixed-size byte records and their structs, with one reader and one writer for
 * each kind, all using the offsets in layout so that both directions agree. Readers check the size
 * before touching the output, so a rejected record leaves it unchanged.
 */
#include "analyse/evaluation/report_records.h"

#include "platform/little_endian.h"

namespace zor::evaluation {

using namespace platform;

bool ReadIndexRecord(std::string_view bytes, IndexRecord& rec) {
  if (bytes.size() != kIndexRecordSize) return false;
  rec.BlockNo = GetI16(bytes, layout::kIBlockNo);
  rec.FirstLine = GetI32(bytes, layout::kIFirstLine);
  rec.LineCount = GetI16(bytes, layout::kILineCount);
  return true;
}

std::string WriteIndexRecord(const IndexRecord& rec) {
  std::string bytes(kIndexRecordSize, '\0');
  PutI16(bytes, layout::kIBlockNo, rec.BlockNo);
  PutI32(bytes, layout::kIFirstLine, rec.FirstLine);
  PutI16(bytes, layout::kILineCount, rec.LineCount);
  return bytes;
}

bool ReadTextRecord(std::string_view bytes, TextRecord& rec) {
  if (bytes.size() != kTextRecordSize) return false;
  // A length byte at 0 and 65 text bytes at 1 to 65 put the flag at 66, the last of the 67 bytes.
  rec.Text = GetLengthPrefixed(bytes, layout::kWText, kTextPieceCapacity);
  rec.ParagraphEnd = GetU8(bytes, layout::kWParagraphEnd) != 0;
  return true;
}

std::string WriteTextRecord(const TextRecord& rec) {
  std::string bytes(kTextRecordSize, '\0');
  PutLengthPrefixed(bytes, layout::kWText, kTextPieceCapacity, rec.Text);
  PutU8(bytes, layout::kWParagraphEnd, rec.ParagraphEnd ? 1 : 0);
  return bytes;
}

}  // namespace zor::evaluation
