// Writes the register the idle benchmark needs for the evaluation viewer and
// the comparison chart into the given directory: one person who completed
// the Feingefühl test twice.
#include <fstream>
#include <iostream>
#include <string>

#include "analyse/common/dates.h"
#include "analyse/persons/records.h"

namespace {

zor::persons::ResultRecord Completed(int score, int day, int year) {
  zor::persons::ResultRecord r;
  r.PersonId = 7;
  r.TestNo = 4;
  r.Completed = true;
  r.StartTime = zor::common::PackDateTime(year, 3, day, 9, 30, 0);
  r.EndTime = zor::common::PackDateTime(year, 3, day, 10, 0, 0);
  for (std::size_t s = 0; s < zor::persons::kScaleCount; ++s) {
    r.Score[s] = static_cast<std::int16_t>(score);
    r.MaxScore[s] = 40;
  }
  for (std::size_t q = 0; q < zor::persons::kAnswersLength; ++q)
    r.Answers[q] = static_cast<char>(q < 144 ? zor::persons::AnswerByte(1 + static_cast<int>(q % 4)) : '-');
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: idle_data <directory>\n";
    return 2;
  }
  const std::string dir = argv[1];
  zor::persons::PersonRecord karl;
  karl.Name = "Meier";
  karl.Vorname = "Karl";
  karl.BirthDay = 12;
  karl.BirthMonth = 5;
  karl.BirthYear = 1961;
  karl.Male = true;
  karl.PersonId = 7;
  std::ofstream(dir + "/PROBAND.DAT", std::ios::binary) << zor::persons::WritePersonRecord(karl);
  std::ofstream(dir + "/RESULTS.DAT", std::ios::binary)
      << zor::persons::WriteResultRecord(Completed(20, 6, 2001)) << zor::persons::WriteResultRecord(Completed(30, 5, 1993));
  return 0;
}
