#pragma once
// What names what in update_configuration.ini.

namespace qs {

inline constexpr const char* CONFIG_FILE_NAME = "update_configuration.ini";
inline constexpr const char* MAIN_SECTION = "main";
inline constexpr const char* COMPONENTS_SECTION = "update_components";

}  // namespace qs
