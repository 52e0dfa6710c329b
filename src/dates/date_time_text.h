#pragma once
#include <optional>
#include <string_view>

#include "dates/date_time.h"
#include "dates/regional_settings.h"

namespace qs {

// Reads date-time text as written under `settings`: by the grammar of the locale's
// separators and designators, or else as the locale's short date pattern, a blank and its
// long time pattern write it (either alone too), which is what Windows programs write.
// `now` fills in a missing year or month and anchors the two-digit year window. A bare time
// lands on 1899-12-30. Empty on any text it cannot read.
std::optional<DateTime> text_to_date_time(std::string_view text, const RegionalSettings& settings,
                                          DateTime now);

// Which way read the text, and which parts it held: the separators; the patterns; or the
// patterns with the day or month names that the short date writes.
enum class DateTimeWay { separators, patterns, names };

struct DateTimeReading {
    DateTime value = 0;
    DateTimeWay way = DateTimeWay::separators;
    bool has_date = false, has_time = false;
};

// The same reading as text_to_date_time, which is built on it, telling how it matched.
std::optional<DateTimeReading> read_date_time_text(std::string_view text, const RegionalSettings& settings,
                                                   DateTime now);

}  // namespace qs
