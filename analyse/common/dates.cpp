/*
 * Packs calendar fields into one 32-bit number and turns such a number back into German text for
 * long, date-only and time-only display. Day, hour and minute are printed as the header's masks
 * deliver them, without a range check. Seconds are stored halved, so 59 comes back as 58.
 */
#include "analyse/common/dates.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/sound.h"

namespace zor::common {

using namespace zor::literals;

const std::array<std::string_view, 12> MonthNames = {
    "Januar"_cp, "Februar"_cp, "März"_cp,     "April"_cp,   "Mai"_cp,      "Juni"_cp,
    "Juli"_cp,   "August"_cp,  "September"_cp, "Oktober"_cp, "November"_cp, "Dezember"_cp,
};

std::uint32_t PackDateTime(int year, int month, int day, int hour, int minute, int second) {
  const auto field = [](int value, unsigned bits) {
    // The mask keeps an oversized value out of the next field: year 2108 gives 128, whose low 7
    // bits are 0, so it packs as 1980.
    return static_cast<std::uint32_t>(value) & ((1u << bits) - 1u);
  };
  return field(year - 1980, 7) << 25 | field(month, 4) << 21 | field(day, 5) << 16 |
         field(hour, 5) << 11 | field(minute, 6) << 5 | field(second / 2, 5);
}

std::uint32_t PackedNow() {
  const platform::DateTime now = platform::Now();
  return PackDateTime(now.year, now.month, now.day, now.hour, now.minute, now.second);
}

std::string FormatDateTimeLong(std::uint32_t t) {
  const int month = PackedMonth(t);
  std::string text = std::to_string(PackedDay(t));
  text += ". ";
  // The month field has four bits, so 0 and 13 to 15 can arrive here and would index outside the
  // array.
  text += month >= 1 && month <= 12 ? MonthNames[static_cast<std::size_t>(month - 1)] : "???";
  char rest[32];
  std::snprintf(rest, sizeof rest, " %04d, %d:%02d Uhr", PackedYear(t), PackedHour(t), PackedMinute(t));
  text += rest;
  return text;
}

std::string FormatDate(std::uint32_t t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%d", PackedDay(t), PackedMonth(t), PackedYear(t));
  return text;
}

std::string FormatTime(std::uint32_t t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02dh", PackedHour(t), PackedMinute(t));
  return text;
}

}  // namespace zor::common
