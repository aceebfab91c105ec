// Packed DOS date and time, as every stored time of analyse is kept:
// bits 25–31 year − 1980, 21–24 month, 16–20 day, 11–15 hour, 5–10 minute,
// 0–4 second ÷ 2.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zor::common {

// Month names 1..12 (CP437); index 0 is January.
extern const std::array<std::string_view, 12> MonthNames;

// Packs a date and time; fields out of range are cut to their bit width.
std::uint32_t PackDateTime(int year, int month, int day, int hour, int minute, int second);

// The system date and time now, packed (hundredths dropped).
std::uint32_t PackedNow();

// "5. März 1993, 9:07 Uhr"; a month outside 1..12 reads "???".
std::string FormatDateTimeLong(std::uint32_t t);
// "05.03.1993"
std::string FormatDate(std::uint32_t t);
// "09:07h"
std::string FormatTime(std::uint32_t t);

// The fields of a packed value.
inline int PackedYear(std::uint32_t t) { return static_cast<int>(t >> 25) + 1980; }
inline int PackedMonth(std::uint32_t t) { return static_cast<int>((t >> 21) & 0x0F); }
inline int PackedDay(std::uint32_t t) { return static_cast<int>((t >> 16) & 0x1F); }
inline int PackedHour(std::uint32_t t) { return static_cast<int>((t >> 11) & 0x1F); }
inline int PackedMinute(std::uint32_t t) { return static_cast<int>((t >> 5) & 0x3F); }
inline int PackedSecond(std::uint32_t t) { return static_cast<int>(t & 0x1F) * 2; }

}  // namespace zor::common
