#include "analyse/testrun/age_rule.h"

#include <tuple>

#include "analyse/common/dates.h"

namespace zor::testrun {

bool IsOfAge(const persons::PersonRecord& person, std::uint32_t packedToday) {
  // Day by day, the 18th birthday is the birth day and month in the year of
  // birth + 18; where that year has no 29 February, the next day (1 March) is
  // the first that compares greater, so the comparison needs no special case.
  const auto today = std::make_tuple(common::PackedYear(packedToday), common::PackedMonth(packedToday),
                                     common::PackedDay(packedToday));
  const auto birthday18 = std::make_tuple(person.BirthYear + 18, static_cast<int>(person.BirthMonth),
                                          static_cast<int>(person.BirthDay));
  return today >= birthday18;
}

bool MayStartTest(const TestInfo& test, const persons::PersonRecord& person, std::uint32_t packedToday) {
  return !test.adultsOnly || IsOfAge(person, packedToday);
}

}  // namespace zor::testrun
