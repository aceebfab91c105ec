// The age rule of the tests for adults, day by day around the 18th birthday.
#include "analyse/testrun/age_rule.h"

#include <gtest/gtest.h>

#include "analyse/common/dates.h"

namespace zor::testrun {
namespace {

persons::PersonRecord BornOn(int day, int month, int year) {
  persons::PersonRecord p;
  p.BirthDay = static_cast<std::int16_t>(day);
  p.BirthMonth = static_cast<std::int16_t>(month);
  p.BirthYear = static_cast<std::int16_t>(year);
  return p;
}

struct AgeCase {
  int bd, bm, by;      // birth date
  int d, m, y, hour;   // today and the hour
  bool ofAge;
};

TEST(AgeRule, EighteenFromTheBirthdayOn) {
  const AgeCase cases[] = {
      {12, 5, 2009, 11, 5, 2027, 23, false},  // the day before, late in the evening
      {12, 5, 2009, 12, 5, 2027, 0, true},    // the birthday, just after midnight
      {12, 5, 2009, 13, 5, 2027, 9, true},
      {12, 5, 2009, 12, 5, 2026, 9, false},   // the 17th birthday
      {31, 12, 2008, 30, 12, 2026, 9, false},
      {31, 12, 2008, 1, 1, 2027, 9, true},
      {1, 1, 2009, 31, 12, 2026, 9, false},
      {29, 2, 2008, 28, 2, 2026, 9, false},  // 2026 has no 29 February
      {29, 2, 2008, 1, 3, 2026, 0, true},
      {12, 5, 1961, 2, 1, 2027, 9, true},
      {1, 1, 2015, 2, 1, 2027, 9, false},
  };
  for (const AgeCase& c : cases) {
    const std::uint32_t today = common::PackDateTime(c.y, c.m, c.d, c.hour, 30, 0);
    EXPECT_EQ(IsOfAge(BornOn(c.bd, c.bm, c.by), today), c.ofAge)
        << c.bd << "." << c.bm << "." << c.by << " on " << c.d << "." << c.m << "." << c.y;
  }
}

TEST(AgeRule, OnlySexualitaetIsForAdults) {
  const std::uint32_t today = common::PackDateTime(2027, 1, 2, 9, 0, 0);
  const persons::PersonRecord child = BornOn(1, 1, 2015);
  for (int t = 1; t <= kTestCount; ++t) {
    const TestInfo& test = *FindTest(t);
    EXPECT_EQ(MayStartTest(test, child, today), test.code != "SEX") << test.code;
    EXPECT_TRUE(MayStartTest(test, BornOn(2, 1, 2009), today)) << test.code;
  }
}

}  // namespace
}  // namespace zor::testrun
