#include "analyse/persons/records.h"

#include <algorithm>

#include "platform/little_endian.h"

namespace zor::persons {

namespace {

// Field offsets of PersonRecord.
constexpr std::size_t kPersonName = 0;
// A text takes one length byte plus its capacity, so this field starts at 1 + 25 = 26 and the day
// of birth at 26 + 26 = 52. Existing files depend on these numbers.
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
// Each score table holds 26 values of 2 bytes: 35 + 52 = 87, then 87 + 52 = 139. The answers add 1
// + 255 bytes and end at 395, which is kResultRecordSize.
constexpr std::size_t kResultMaxScore = 87;
constexpr std::size_t kResultAnswers = 139;

}  // namespace

using platform::GetI16;
using platform::GetI32;
using platform::GetU32;
using platform::GetU8;
using platform::PutI16;
using platform::PutI32;
using platform::PutU32;
using platform::PutU8;

ResultRecord FreshResult() { return ResultRecord{}; }

bool ReadPersonRecord(std::string_view bytes, PersonRecord& person) {
  if (bytes.size() < kPersonRecordSize) return false;
  person.Name = platform::GetLengthPrefixed(bytes, kPersonName, kNameCapacity);
  person.Vorname = platform::GetLengthPrefixed(bytes, kPersonVorname, kNameCapacity);
  person.BirthDay = GetI16(bytes, kPersonBirthDay);
  person.BirthMonth = GetI16(bytes, kPersonBirthMonth);
  person.BirthYear = GetI16(bytes, kPersonBirthYear);
  // Any nonzero byte reads as true, while WritePersonRecord stores 1.
  person.Male = GetU8(bytes, kPersonMale) != 0;
  person.PersonId = GetI16(bytes, kPersonId);
  return true;
}

std::string WritePersonRecord(const PersonRecord& person) {
  std::string bytes(kPersonRecordSize, '\0');
  platform::PutLengthPrefixed(bytes, kPersonName, kNameCapacity, person.Name);
  platform::PutLengthPrefixed(bytes, kPersonVorname, kNameCapacity, person.Vorname);
  PutI16(bytes, kPersonBirthDay, person.BirthDay);
  PutI16(bytes, kPersonBirthMonth, person.BirthMonth);
  PutI16(bytes, kPersonBirthYear, person.BirthYear);
  PutU8(bytes, kPersonMale, person.Male ? 1 : 0);
  PutI16(bytes, kPersonId, person.PersonId);
  return bytes;
}

bool ReadIdCounter(std::string_view bytes, std::int32_t& next) {
  if (bytes.size() < kIdCounterSize) return false;
  next = GetI32(bytes, 0);
  return true;
}

std::string WriteIdCounter(std::int32_t next) {
  std::string bytes(kIdCounterSize, '\0');
  PutI32(bytes, 0, next);
  return bytes;
}

bool ReadResultRecord(std::string_view bytes, ResultRecord& result) {
  if (bytes.size() < kResultRecordSize) return false;
  result.PersonId = GetI32(bytes, kResultPersonId);
  result.Password = platform::GetLengthPrefixed(bytes, kResultPassword, kPasswordCapacity);
  result.Completed = GetU8(bytes, kResultCompleted) != 0;
  result.StartTime = GetU32(bytes, kResultStartTime);
  result.EndTime = GetU32(bytes, kResultEndTime);
  result.TestNo = GetU8(bytes, kResultTestNo);
  for (std::size_t i = 0; i < kScaleCount; ++i) {
    // Two bytes per scale: for "C", i is 2, so the score lies at 35 + 4 = 39 and the maximum at 87
    // + 4 = 91.
    result.Score[i] = GetI16(bytes, kResultScore + 2 * i);
    result.MaxScore[i] = GetI16(bytes, kResultMaxScore + 2 * i);
  }
  // The states are read by position, so all 255 stored bytes are taken; the
  // length byte of a sound record is 255 anyway.
  result.Answers.assign(bytes.substr(kResultAnswers + 1, kAnswersLength));
  return true;
}

std::string WriteResultRecord(const ResultRecord& result) {
  std::string bytes(kResultRecordSize, '\0');
  PutI32(bytes, kResultPersonId, result.PersonId);
  platform::PutLengthPrefixed(bytes, kResultPassword, kPasswordCapacity, result.Password);
  PutU8(bytes, kResultCompleted, result.Completed ? 1 : 0);
  PutU32(bytes, kResultStartTime, result.StartTime);
  PutU32(bytes, kResultEndTime, result.EndTime);
  PutU8(bytes, kResultTestNo, result.TestNo);
  for (std::size_t i = 0; i < kScaleCount; ++i) {
    PutI16(bytes, kResultScore + 2 * i, result.Score[i]);
    PutI16(bytes, kResultMaxScore + 2 * i, result.MaxScore[i]);
  }
  // Always the full 255 states; a shorter text in memory is filled with "X".
  std::string answers = result.Answers.substr(0, kAnswersLength);
  // The text was cut to 255 before, so this can only lengthen it: 250 characters gain five "X".
  // The stored length is then 255, the most that one length byte can hold.
  answers.resize(kAnswersLength, static_cast<char>(kNotAnswered));
  platform::PutLengthPrefixed(bytes, kResultAnswers, kAnswersLength, answers);
  return bytes;
}

std::int32_t ResultPersonIdOf(std::string_view bytes) { return GetI32(bytes, kResultPersonId); }
bool ResultCompletedOf(std::string_view bytes) { return GetU8(bytes, kResultCompleted) != 0; }
std::uint8_t ResultTestNoOf(std::string_view bytes) { return GetU8(bytes, kResultTestNo); }
std::int16_t PersonIdOf(std::string_view personBytes) { return GetI16(personBytes, kPersonId); }

}  // namespace zor::persons
