#pragma once
// Date-times are days since 1899-12-30 00:00 local time; the fraction is the time of day.
// Before that day the number is negative and the time of day is subtracted from it
// (-1.25 is 1899-12-29 06:00), which seconds_between's corrections assume.
#include <cstdint>
#include <optional>
#include <string>

namespace qs {

using DateTime = double;

struct CivilDateTime {
    int year = 1899, month = 12, day = 30;              // Gregorian, year 1..9999
    int hour = 0, minute = 0, second = 0, millisecond = 0;

    friend bool operator==(const CivilDateTime&, const CivilDateTime&) = default;
};

// Empty when the date is not a valid Gregorian date in years 1..9999 or a field is out of range.
std::optional<DateTime> encode_date_time(const CivilDateTime& t);
// Rounded to the millisecond; values outside years 1..9999 give the nearest end, NaN the epoch.
CivilDateTime decode_date_time(DateTime value);

// "2026-12-15 07:05:09.004": for tests, tools and diagnostics, never for the user.
std::string to_iso_text(const CivilDateTime& t);

// Whole seconds between two date-times, sign dropped, rounded at half a millisecond.
std::int64_t seconds_between(DateTime now, DateTime then);

}  // namespace qs
