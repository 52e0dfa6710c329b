#pragma once
// The user's regional formats that date-time text is read with. Read once from
// the OS at start-up and passed down as a value; parsers never ask the OS.
#include <string>

namespace qs {

struct RegionalSettings {
    std::string short_date_pattern = "M/d/yyyy";  // only the order of d, M, y matters to the strict grammar
    std::string long_time_pattern = "h:mm:ss tt";
    std::string date_separator = "/";
    std::string time_separator = ":";
    std::string decimal_separator = ".";
    std::string am_designator = "AM";  // UTF-8; may be empty
    std::string pm_designator = "PM";
};

// The current user's settings, customisations included (Windows only).
RegionalSettings read_user_regional_settings();

}  // namespace qs
