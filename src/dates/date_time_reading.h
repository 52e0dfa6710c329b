#pragma once
// The two ways date-time text is read, and what both share. Used by date_time_text.cpp.
#include <optional>
#include <string_view>

#include "dates/date_time.h"
#include "dates/date_time_text.h"
#include "dates/regional_settings.h"

namespace qs {

enum class Meridiem { none, am, pm };

// A year of one or two digits falls in the hundred years starting 50 before `current_year`.
int windowed_year(int two_digits, int current_year);

// 12-hour readings to 0..23; empty when a designator comes with an hour outside 1..12.
std::optional<int> hour_of_day(int hour, Meridiem meridiem);

// By the grammar of the locale's separators and designators: numbers in the short date
// pattern's order, date and time split at the first blank.
std::optional<DateTimeReading> read_by_grammar(std::string_view text, const RegionalSettings& settings, DateTime now);

// As the locale's short date pattern, a blank and its long time pattern write it; or the
// date alone, or the time alone.
std::optional<DateTimeReading> read_by_patterns(std::string_view text, const RegionalSettings& settings, DateTime now);

}  // namespace qs
