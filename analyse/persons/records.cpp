#include "analyse/persons/records.h"

#include <algorithm>

namespace zor::persons {

namespace {

// Field offsets of PersonRecord.
constexpr std::size_t kPersonName = 0;
constexpr std::size_t kPersonVorname = 26;
constexpr std::size_t kPersonBirthDay = 52;
constexpr std::size_t kPersonBirthMonth = 54;
constexpr std::size_t kPersonBirthYear = 56;
constexpr std::size_t kPersonMale = 58;
constexpr std::size_t kPersonId = 59;

// Field offsets of ResultRecord.
constexpr std::size_t kResultPersonId = 0;
constexpr std::size_t kResultPassword = 4;
constexpr std::size_t kResultCompleted = 25;
constexpr std::size_t kResultStartTime = 26;
constexpr std::size_t kResultEndTime = 30;
constexpr std::size_t kResultTestNo = 34;
constexpr std::size_t kResultScore = 35;
constexpr std::size_t kResultMaxScore = 87;
constexpr std::size_t kResultAnswers = 139;

std::uint8_t Byte(std::string_view bytes, std::size_t offset) {
  return static_cast<std::uint8_t>(bytes[offset]);
}

}  // namespace

ResultRecord FreshResult() { return ResultRecord{}; }

std::int16_t ReadInt16(std::string_view bytes, std::size_t offset) {
  const auto v = static_cast<std::uint16_t>(Byte(bytes, offset) | (Byte(bytes, offset + 1) << 8));
  return static_cast<std::int16_t>(v);
}

std::uint32_t ReadUint32(std::string_view bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(Byte(bytes, offset)) | (static_cast<std::uint32_t>(Byte(bytes, offset + 1)) << 8) |
         (static_cast<std::uint32_t>(Byte(bytes, offset + 2)) << 16) |
         (static_cast<std::uint32_t>(Byte(bytes, offset + 3)) << 24);
}

std::int32_t ReadInt32(std::string_view bytes, std::size_t offset) {
  return static_cast<std::int32_t>(ReadUint32(bytes, offset));
}

void WriteInt16(std::string& bytes, std::size_t offset, std::int16_t value) {
  const auto v = static_cast<std::uint16_t>(value);
  bytes[offset] = static_cast<char>(v & 0xFF);
  bytes[offset + 1] = static_cast<char>(v >> 8);
}

void WriteUint32(std::string& bytes, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void WriteInt32(std::string& bytes, std::size_t offset, std::int32_t value) {
  WriteUint32(bytes, offset, static_cast<std::uint32_t>(value));
}

std::string ReadText(std::string_view bytes, std::size_t offset, std::size_t capacity) {
  const std::size_t length = std::min<std::size_t>(Byte(bytes, offset), capacity);
  return std::string(bytes.substr(offset + 1, length));
}

void WriteText(std::string& bytes, std::size_t offset, std::size_t capacity, std::string_view text) {
  const std::size_t length = std::min(text.size(), capacity);
  bytes[offset] = static_cast<char>(length);
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1), capacity, '\0');
  std::copy_n(text.begin(), length, bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1));
}

bool ReadPersonRecord(std::string_view bytes, PersonRecord& person) {
  if (bytes.size() < kPersonRecordSize) return false;
  person.Name = ReadText(bytes, kPersonName, kNameCapacity);
  person.Vorname = ReadText(bytes, kPersonVorname, kNameCapacity);
  person.BirthDay = ReadInt16(bytes, kPersonBirthDay);
  person.BirthMonth = ReadInt16(bytes, kPersonBirthMonth);
  person.BirthYear = ReadInt16(bytes, kPersonBirthYear);
  person.Male = Byte(bytes, kPersonMale) != 0;
  person.PersonId = ReadInt16(bytes, kPersonId);
  return true;
}

std::string WritePersonRecord(const PersonRecord& person) {
  std::string bytes(kPersonRecordSize, '\0');
  WriteText(bytes, kPersonName, kNameCapacity, person.Name);
  WriteText(bytes, kPersonVorname, kNameCapacity, person.Vorname);
  WriteInt16(bytes, kPersonBirthDay, person.BirthDay);
  WriteInt16(bytes, kPersonBirthMonth, person.BirthMonth);
  WriteInt16(bytes, kPersonBirthYear, person.BirthYear);
  bytes[kPersonMale] = person.Male ? 1 : 0;
  WriteInt16(bytes, kPersonId, person.PersonId);
  return bytes;
}

bool ReadIdCounter(std::string_view bytes, std::int32_t& next) {
  if (bytes.size() < kIdCounterSize) return false;
  next = ReadInt32(bytes, 0);
  return true;
}

std::string WriteIdCounter(std::int32_t next) {
  std::string bytes(kIdCounterSize, '\0');
  WriteInt32(bytes, 0, next);
  return bytes;
}

bool ReadResultRecord(std::string_view bytes, ResultRecord& result) {
  if (bytes.size() < kResultRecordSize) return false;
  result.PersonId = ReadInt32(bytes, kResultPersonId);
  result.Password = ReadText(bytes, kResultPassword, kPasswordCapacity);
  result.Completed = Byte(bytes, kResultCompleted) != 0;
  result.StartTime = ReadUint32(bytes, kResultStartTime);
  result.EndTime = ReadUint32(bytes, kResultEndTime);
  result.TestNo = Byte(bytes, kResultTestNo);
  for (std::size_t i = 0; i < kScaleCount; ++i) {
    result.Score[i] = ReadInt16(bytes, kResultScore + 2 * i);
    result.MaxScore[i] = ReadInt16(bytes, kResultMaxScore + 2 * i);
  }
  // The states are read by position, so all 255 stored bytes are taken; the
  // length byte of a sound record is 255 anyway.
  result.Answers.assign(bytes.substr(kResultAnswers + 1, kAnswersLength));
  return true;
}

std::string WriteResultRecord(const ResultRecord& result) {
  std::string bytes(kResultRecordSize, '\0');
  WriteInt32(bytes, kResultPersonId, result.PersonId);
  WriteText(bytes, kResultPassword, kPasswordCapacity, result.Password);
  bytes[kResultCompleted] = result.Completed ? 1 : 0;
  WriteUint32(bytes, kResultStartTime, result.StartTime);
  WriteUint32(bytes, kResultEndTime, result.EndTime);
  bytes[kResultTestNo] = static_cast<char>(result.TestNo);
  for (std::size_t i = 0; i < kScaleCount; ++i) {
    WriteInt16(bytes, kResultScore + 2 * i, result.Score[i]);
    WriteInt16(bytes, kResultMaxScore + 2 * i, result.MaxScore[i]);
  }
  // Always the full 255 states; a shorter text in memory is filled with "X".
  std::string answers = result.Answers.substr(0, kAnswersLength);
  answers.resize(kAnswersLength, static_cast<char>(kNotAnswered));
  WriteText(bytes, kResultAnswers, kAnswersLength, answers);
  return bytes;
}

}  // namespace zor::persons
