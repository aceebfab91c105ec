#include "analyse/persons/results_journal.h"

#include <array>

#include "platform/little_endian.h"

namespace zor::persons {

namespace {

constexpr std::string_view kMagic = "ZORJRNL1";  // 8 bytes
constexpr std::size_t kSequence = 8;
constexpr std::size_t kRecord = 16;
constexpr std::size_t kChecksum = kRecord + kResultRecordSize;
constexpr std::size_t kUsed = kChecksum + 4;
static_assert(kUsed <= kJournalSlotSize);

std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char ch : bytes) c = table[(c ^ static_cast<std::uint8_t>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint64_t GetU64(std::string_view bytes, std::size_t at) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

}  // namespace

std::string EncodeJournalSlot(std::uint64_t sequence, const ResultRecord& run) {
  std::string slot(kUsed, '\0');
  slot.replace(0, kMagic.size(), kMagic);
  for (int i = 0; i < 8; ++i) slot[kSequence + static_cast<std::size_t>(i)] = static_cast<char>((sequence >> (8 * i)) & 0xFF);
  slot.replace(kRecord, kResultRecordSize, WriteResultRecord(run));
  platform::PutU32(slot, kChecksum, Crc32(std::string_view(slot).substr(0, kChecksum)));
  return slot;
}

std::optional<ResultRecord> NewestJournalRecord(std::string_view journal) {
  std::optional<ResultRecord> newest;
  std::uint64_t best = 0;
  for (std::size_t at = 0; at + kUsed <= journal.size(); at += kJournalSlotSize) {
    const std::string_view slot = journal.substr(at, kUsed);
    if (slot.substr(0, kMagic.size()) != kMagic) continue;
    if (platform::GetU32(slot, kChecksum) != Crc32(slot.substr(0, kChecksum))) continue;
    const std::uint64_t sequence = GetU64(slot, kSequence);
    if (newest && sequence <= best) continue;
    ResultRecord run;
    if (!ReadResultRecord(slot.substr(kRecord, kResultRecordSize), run)) continue;
    newest = std::move(run);
    best = sequence;
  }
  return newest;
}

bool SameRun(const ResultRecord& a, const ResultRecord& b) {
  return a.PersonId == b.PersonId && a.TestNo == b.TestNo && a.StartTime == b.StartTime;
}

}  // namespace zor::persons
