#pragma once
// The user's regional formats that date-time text is read with. Read once from
// the OS at start-up and passed down as a value; parsers never ask the OS.
#include <string>

namespace qs {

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
};

// A locale's settings by its Windows name ("ko-KR"; "" is the invariant locale); nullptr
// is the current user's locale with the user's customisations (Windows only).
RegionalSettings read_regional_settings(const wchar_t* locale_name);

// read_regional_settings(nullptr): what the launcher reads at start-up.
RegionalSettings read_user_regional_settings();

}  // namespace qs
