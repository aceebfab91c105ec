/*
 * Pins down the 32-bit packed date: PackDateTime builds it, the Packed… readers take it apart
 * again, and the Format… functions turn it into German text. Month names are held in CP437, so
 * long texts are converted to UTF-8 before they are compared. The last test takes the value from a
 * headless session's clock instead of fixed numbers.
 */
#include "analyse/common/dates.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/screen.h"
#include "tests/support/session.h"

namespace zor::common {
namespace {

using namespace zor::literals;

// The second is packed but shows up in none of the three texts: 23:59:58 reads 23:59.
struct DateCase {
  int year, month, day, hour, minute, second;
  std::string_view longText;  // UTF-8
  std::string_view date;
  std::string_view time;
};

TEST(Dates, FormatsOfPackedValues) {
  const DateCase cases[] = {
      {1993, 3, 5, 9, 7, 0, "5. März 1993, 9:07 Uhr", "05.03.1993", "09:07h"},
      {1999, 12, 1, 0, 0, 0, "1. Dezember 1999, 0:00 Uhr", "01.12.1999", "00:00h"},
      {2026, 1, 31, 23, 59, 58, "31. Januar 2026, 23:59 Uhr", "31.01.2026", "23:59h"},
      {2107, 9, 30, 12, 30, 10, "30. September 2107, 12:30 Uhr", "30.09.2107", "12:30h"},
      {1980, 0, 0, 0, 0, 0, "0. ??? 1980, 0:00 Uhr", "00.00.1980", "00:00h"},
      {1995, 13, 2, 8, 5, 0, "2. ??? 1995, 8:05 Uhr", "02.13.1995", "08:05h"},
  };
  for (const DateCase& c : cases) {
    const std::uint32_t t = PackDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_EQ(platform::Cp437ToUtf8(FormatDateTimeLong(t)), c.longText) << c.longText;
    EXPECT_EQ(FormatDate(t), c.date) << c.longText;
    EXPECT_EQ(FormatTime(t), c.time) << c.longText;
  }
}

// With no bits set, year 0 counts from 1980 and month and day are 0, so the formatter gives a text
// rather than an empty string.
TEST(Dates, ZeroMeansNoDateStored) {
  EXPECT_EQ(platform::Cp437ToUtf8(FormatDateTimeLong(0)), "0. ??? 1980, 0:00 Uhr");
}

TEST(Dates, PackedBitLayout) {
  // 5.3.1993 9:07:44 → year 13, month 3, day 5, hour 9, minute 7, 22 two-second steps
  const std::uint32_t t = PackDateTime(1993, 3, 5, 9, 7, 44);
  EXPECT_EQ(t, (13u << 25) | (3u << 21) | (5u << 16) | (9u << 11) | (7u << 5) | 22u);
  EXPECT_EQ(PackedYear(t), 1993);
  EXPECT_EQ(PackedMonth(t), 3);
  EXPECT_EQ(PackedDay(t), 5);
  EXPECT_EQ(PackedHour(t), 9);
  EXPECT_EQ(PackedMinute(t), 7);
  // 44 seconds are stored as 22 steps and doubled on reading; an odd second would come back one
  // lower.
  EXPECT_EQ(PackedSecond(t), 44);
  // the last year the seven bits hold
  EXPECT_EQ(PackedYear(PackDateTime(2107, 1, 1, 0, 0, 0)), 2107);
}

TEST(Dates, MonthNamesInCp437) {
  ASSERT_EQ(MonthNames.size(), 12u);
  const char* const kCalendar[12] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                     "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(platform::Cp437ToUtf8(FormatDateTimeLong(PackDateTime(2000, m, 1, 0, 0, 0))),
              std::string("1. ") + kCalendar[m - 1] + " 2000, 0:00 Uhr");
  }
  EXPECT_EQ(MonthNames[2], "März"_cp);
  // In UTF-8 the ä takes two bytes and the size would be 5.
  EXPECT_EQ(MonthNames[2].size(), 4u);  // one byte per character
  // The longest name is September, with 9 characters.
  for (const auto name : MonthNames) EXPECT_LE(name.size(), 9u);
}

TEST(Dates, PackedNowTakesTheSystemClock) {
  platform::headless::HeadlessBackend session;
  session.SetClock({2024, 2, 29, 4, 17, 45, 39, 99});
  std::uint32_t now = 0;
  // The clock is read inside the session, where the headless backend set up above supplies the
  // time.
  testing::RunSession(session, [&] {
    now = PackedNow();
    return 0;
  });
  EXPECT_EQ(FormatDate(now), "29.02.2024");
  EXPECT_EQ(FormatTime(now), "17:45h");
  // 39 / 2 = 19 steps, read back as 38.
  EXPECT_EQ(PackedSecond(now), 38);  // seconds in steps of two, hundredths dropped
}

}  // namespace
}  // namespace zor::common
