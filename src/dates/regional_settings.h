#pragma once
// The user's regional formats that date-time text is read with. Read once from
// the OS at start-up and passed down as a value; parsers never ask the OS.
#include <array>
#include <string>
#include <string_view>

namespace qs {

// Day and month names as Windows writes them (UTF-8). Days run Monday to Sunday, as
// Windows numbers them; months January to December. The genitive forms are what some
// locales (ru, pl, cs, uk, el, fi, ...) write beside a day number; where a locale has none,
// Windows gives the nominative again. Empty until read: only a short date pattern that
// writes names needs them, and a name left empty never matches.
struct DateNames {
    std::array<std::string, 7> days, abbreviated_days;
    std::array<std::string, 12> months, abbreviated_months;
    std::array<std::string, 12> genitive_months, abbreviated_genitive_months;
};

struct RegionalSettings {
    // Windows format pictures: d M y in the date, h H m s t in the time, text in single
    // quotes and every other character literal, as GetDateFormatEx and GetTimeFormatEx use them.
    std::string short_date_pattern = "M/d/yyyy";
    std::string long_time_pattern = "h:mm:ss tt";
    std::string date_separator = "/";
    std::string time_separator = ":";
    std::string decimal_separator = ".";
    std::string am_designator = "AM";  // UTF-8; may be empty
    std::string pm_designator = "PM";
    DateNames names = {};
};

// Which names a date pattern writes: "ddd" an abbreviated day, "dddd" (or more) a full
// one, "MMM" an abbreviated month, "MMMM" (or more) a full one. Quoted text writes none.
struct NamesInPattern {
    bool abbreviated_days = false, days = false, abbreviated_months = false, months = false;
    bool any() const { return abbreviated_days || days || abbreviated_months || months; }
};
NamesInPattern names_in_pattern(std::string_view date_pattern);

}  // namespace qs
