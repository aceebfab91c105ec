// Small builders shared by the tests of the data files and dialogues.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>

#include "analyse/common/dates.h"
#include "analyse/persons/records.h"
#include "platform/cp437.h"
#include "platform/headless/headless_backend.h"

namespace zor::persons::testing {

inline PersonRecord Person(std::string_view nameCp437, std::string_view vornameCp437, std::int16_t id,
                           bool male = true) {
  PersonRecord p;
  p.Name = std::string(nameCp437);
  p.Vorname = std::string(vornameCp437);
  p.BirthDay = 3;
  p.BirthMonth = 4;
  p.BirthYear = 1970;
  p.Male = male;
  p.PersonId = id;
  return p;
}

inline ResultRecord MakeRun(std::int32_t personId, std::uint8_t testNo, bool completed) {
  ResultRecord r;
  r.PersonId = personId;
  r.TestNo = testNo;
  r.Completed = completed;
  r.StartTime = 0x1A6548E5;
  if (completed) {
    r.EndTime = 0x1A665000;
    r.Answers = std::string(kAnswersLength, '-');
    r.Answers[0] = static_cast<char>(AnswerByte(2));
  }
  r.Score[0] = static_cast<std::int16_t>(personId * 10 + testNo);
  return r;
}

// A completed Extraversion/Introversion run of 12 May 1993 with all 191
// answers and a score for each of its seven sub-areas.
inline ResultRecord CompletedExtintRun(std::int32_t personId) {
  ResultRecord r = FreshResult();
  r.PersonId = personId;
  r.TestNo = 1;
  r.Completed = true;
  r.StartTime = common::PackDateTime(1993, 5, 12, 13, 30, 0);
  r.EndTime = common::PackDateTime(1993, 5, 12, 14, 7, 0);
  for (int q = 0; q < 255; ++q) r.Answers[static_cast<std::size_t>(q)] = q < 191 ? static_cast<char>(202 + q % 5) : '-';
  for (const char letter : std::string("AIRSUXV")) {
    r.MaxScore[ScaleIndex(letter)] = 100;
    r.Score[ScaleIndex(letter)] = static_cast<std::int16_t>(30 + (letter % 7) * 9);
  }
  return r;
}

inline std::string PersonFile(std::initializer_list<PersonRecord> persons) {
  std::string bytes;
  for (const auto& p : persons) bytes += WritePersonRecord(p);
  return bytes;
}

inline std::string ResultFile(std::initializer_list<ResultRecord> runs) {
  std::string bytes;
  for (const auto& r : runs) bytes += WriteResultRecord(r);
  return bytes;
}

// Bytes as a damaged disk might hold them, the same for the same seed.
inline std::string RandomBytes(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// What a call left behind when it ended the program through the fatal stop.
struct Outcome {
  bool stopped = false;
  int exitCode = 0;
  std::string lastWords;  // CP437
};

// Runs code on a headless backend, so that a fatal stop ends it like the
// program and can be looked at.
template <typename F>
Outcome RunGuarded(F&& f) {
  platform::headless::HeadlessBackend session;
  bool finished = false;
  const int code = session.Run([&] {
    f();
    finished = true;
    return 0;
  });
  return {!finished, code, session.LastWords()};
}

inline bool StoppedWith(const Outcome& o, std::string_view messageCp437) {
  return o.stopped && o.exitCode == 1 && o.lastWords.find(messageCp437) != std::string::npos;
}

}  // namespace zor::persons::testing
