#include "config/launcher_state.h"

#include "platform/config_file.h"
#include "dates/date_time_text.h"
#include "text/integer_text.h"

namespace qs {

bool main_section_settled(std::string_view start) {
    const TextEncoding encoding = encoding_of(start);
    if (encoding == TextEncoding::utf16_le || encoding == TextEncoding::utf16_be) return false;
    const std::size_t last_break = start.find_last_of("\r\n");
    if (last_break == std::string_view::npos) return false;
    const IniFile ini = IniFile::parse_section(std::string(start.substr(0, last_break + 1)), MAIN_SECTION);
    const std::optional<IniFile::Section> main = ini.section(MAIN_SECTION);
    return main && *main + 1 < ini.section_count();
}

LauncherState launcher_state_from(const IniFile& ini, const RegionalSettings& settings, DateTime now) {
    LauncherState state;
    state.installation_valid = text_to_int(ini.read_string(MAIN_SECTION, INSTALLATION_VALID_KEY, "1")).value_or(1) > 0;
    state.updates_present = text_to_int(ini.read_string(MAIN_SECTION, UPDATES_PRESENT_KEY, "0")).value_or(0) > 0;
    const std::string last_check = ini.read_string(MAIN_SECTION, LAST_UPDATE_CHECK_KEY, "");
    state.last_update_check =
        text_to_date_time(last_check, settings, now).value_or(now + (-2 * FALLBACK_DAY_UNIT));
    return state;
}

LauncherState load_launcher_state(const RegionalSettings& settings, DateTime now) {
    // The state is all in section main: once the file's start holds all of it, the rest (a
    // long list of components, say) is not read, and what is read is only scanned past main.
    return launcher_state_from(
        IniFile::parse_section(read_config_bytes(CONFIG_FILE_NAME, main_section_settled), MAIN_SECTION), settings, now);
}

}  // namespace qs
