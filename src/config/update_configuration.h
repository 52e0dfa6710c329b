#pragma once
// What names what in update_configuration.ini.
#include <string_view>

namespace qs {

inline constexpr const char* CONFIG_FILE_NAME = "update_configuration.ini";
inline constexpr const char* MAIN_SECTION = "main";
inline constexpr const char* COMPONENTS_SECTION = "update_components";

// The keys the launcher reads: three in MAIN_SECTION, the count and the lines in COMPONENTS_SECTION.
inline constexpr const char* INSTALLATION_VALID_KEY = "installation_valid";
inline constexpr const char* UPDATES_PRESENT_KEY = "updates_present";
inline constexpr const char* LAST_UPDATE_CHECK_KEY = "last_update_check";
inline constexpr const char* LINES_COUNT_KEY = "lines_count";
inline constexpr std::string_view LINE_KEY_PREFIX = "line_";  // then the line's number: line_0, line_1, ...

}  // namespace qs
