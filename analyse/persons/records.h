// The records of the three data files of analyse: PROBAND.DAT (persons),
// IDNUMBER.CNT (the next identifier) and RESULTS.DAT (test runs). Every
// record is read and written field by field, little-endian, with texts as a
// length byte followed by the full capacity of the field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zor::persons {

inline constexpr std::string_view kPersonFileName = "PROBAND.DAT";
inline constexpr std::string_view kIdCounterFileName = "IDNUMBER.CNT";
inline constexpr std::string_view kResultsFileName = "RESULTS.DAT";

inline constexpr std::size_t kPersonRecordSize = 61;
inline constexpr std::size_t kIdCounterSize = 4;
inline constexpr std::size_t kResultRecordSize = 395;

inline constexpr std::size_t kNameCapacity = 25;
inline constexpr std::size_t kPasswordCapacity = 20;
inline constexpr std::size_t kAnswersLength = 255;
inline constexpr std::size_t kScaleCount = 26;  // scales "A".."Z"

// One registered test person (PROBAND.DAT). Texts are CP437.
struct PersonRecord {
  std::string Name;     // at most 25 characters
  std::string Vorname;  // at most 25 characters
  std::int16_t BirthDay = 0;
  std::int16_t BirthMonth = 0;
  std::int16_t BirthYear = 0;
  bool Male = false;
  std::int16_t PersonId = 0;
  friend bool operator==(const PersonRecord&, const PersonRecord&) = default;
};

// States of one question in ResultRecord::Answers.
inline constexpr std::uint8_t kNotAnswered = 'X';
inline constexpr std::uint8_t kNeverAnswered = '-';  // set when the run completes
inline constexpr int kAnswerBase = 202;              // byte = low 8 bits of 202 + value

// The stored byte of an answer with the given value.
constexpr std::uint8_t AnswerByte(int value) { return static_cast<std::uint8_t>((kAnswerBase + value) & 0xFF); }
// The value an answered state byte stands for (only meaningful when the
// byte is neither "X" nor "-").
constexpr int AnswerValue(std::uint8_t state) { return static_cast<int>(state) - kAnswerBase; }
constexpr bool IsAnswered(std::uint8_t state) { return state != kNotAnswered && state != kNeverAnswered; }

// One test run (RESULTS.DAT).
struct ResultRecord {
  std::int32_t PersonId = 0;
  // The password's characters as stored: each byte complemented (XOR 255);
  // empty when the run has no password. At most 20 characters.
  std::string Password;
  bool Completed = false;
  std::uint32_t StartTime = 0;  // packed DOS date and time
  std::uint32_t EndTime = 0;
  std::uint8_t TestNo = 0;
  std::array<std::int16_t, kScaleCount> Score{};     // by scale letter A..Z
  std::array<std::int16_t, kScaleCount> MaxScore{};
  // Always 255 characters; character i (from 1, so Answers[i - 1]) is the
  // state of question i.
  std::string Answers = std::string(kAnswersLength, static_cast<char>(kNotAnswered));
  friend bool operator==(const ResultRecord&, const ResultRecord&) = default;
};

// The fresh record of a new run: everything 0 or empty, all answers "X".
ResultRecord FreshResult();

// Index of a scale letter 'A'..'Z' in Score/MaxScore.
constexpr std::size_t ScaleIndex(char letter) { return static_cast<std::size_t>(letter - 'A'); }

// --- the records --------------------------------------------------------------
// Read… takes exactly one record's bytes (the size above); a shorter buffer
// is a damaged record and gives false, leaving the record untouched.

bool ReadPersonRecord(std::string_view bytes, PersonRecord& person);
std::string WritePersonRecord(const PersonRecord& person);

bool ReadIdCounter(std::string_view bytes, std::int32_t& next);
std::string WriteIdCounter(std::int32_t next);

// Answers come back with 255 characters in any case: characters beyond a
// short length byte are taken from the field as stored.
bool ReadResultRecord(std::string_view bytes, ResultRecord& result);
std::string WriteResultRecord(const ResultRecord& result);

// Single fields of a whole record's bytes, for passes over the whole file
// that decode only the records they keep.
std::int32_t ResultPersonIdOf(std::string_view bytes);
bool ResultCompletedOf(std::string_view bytes);
std::uint8_t ResultTestNoOf(std::string_view bytes);
std::int16_t PersonIdOf(std::string_view personBytes);

}  // namespace zor::persons
