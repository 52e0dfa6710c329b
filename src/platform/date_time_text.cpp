#include "platform/date_time_text.h"

#include "platform/date_time_reading.h"

namespace qs {

std::optional<DateTime> text_to_date_time(std::string_view text, const RegionalSettings& settings,
                                          DateTime now) {
    if (const auto value = read_by_grammar(text, settings, now)) return value;
    return read_by_patterns(text, settings, now);
}

}  // namespace qs
