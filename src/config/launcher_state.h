#pragma once
#include "config/update_configuration.h"
#include "dates/date_time.h"
#include "text/ini_file.h"
#include "dates/regional_settings.h"

namespace qs {

inline constexpr int FALLBACK_DAY_UNIT = 1;

struct LauncherState {
    DateTime last_update_check = 0;
    bool installation_valid = true;
    bool updates_present = false;
};

// Section `main` read into a state; every missing or malformed value takes its default,
// and a last check that cannot be read is taken as exactly two days before `now`.
LauncherState launcher_state_from(const IniFile& ini, const RegionalSettings& settings, DateTime now);

// Reads the configuration file from the working directory. Throws ConfigOpenError
// when the file exists but cannot be opened.
LauncherState load_launcher_state(const RegionalSettings& settings, DateTime now);

}  // namespace qs
