#include "dates/date_time_text.h"

#include "dates/date_time_reading.h"

namespace qs {

std::optional<DateTime> text_to_date_time(std::string_view text, const RegionalSettings& settings,
                                          DateTime now) {
    const auto reading = read_date_time_text(text, settings, now);
    if (!reading) return std::nullopt;
    return reading->value;
}

std::optional<DateTimeReading> read_date_time_text(std::string_view text, const RegionalSettings& settings,
                                                   DateTime now) {
    if (auto reading = read_by_grammar(text, settings, now)) return reading;
    return read_by_patterns(text, settings, now);
}

}  // namespace qs
