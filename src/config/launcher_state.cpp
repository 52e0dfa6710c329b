#include "config/launcher_state.h"

#include "platform/config_file.h"
#include "dates/date_time_text.h"
#include "text/integer_text.h"

namespace qs {

LauncherState launcher_state_from(const IniFile& ini, const RegionalSettings& settings, DateTime now) {
    LauncherState state;
    state.installation_valid = text_to_int(ini.read_string(MAIN_SECTION, "installation_valid", "1")).value_or(1) > 0;
    state.updates_present = text_to_int(ini.read_string(MAIN_SECTION, "updates_present", "0")).value_or(0) > 0;
    const std::string last_check = ini.read_string(MAIN_SECTION, "last_update_check", "");
    state.last_update_check =
        text_to_date_time(last_check, settings, now).value_or(now + (-2 * FALLBACK_DAY_UNIT));
    return state;
}

LauncherState load_launcher_state(const RegionalSettings& settings, DateTime now) {
    // The state is all in section main: a long list of components elsewhere is only scanned.
    return launcher_state_from(IniFile::parse_section(read_config_bytes(CONFIG_FILE_NAME), MAIN_SECTION), settings,
                               now);
}

}  // namespace qs
