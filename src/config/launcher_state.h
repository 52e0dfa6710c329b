#pragma once
#include <string_view>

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

// Whether the start of a file settles section main, so that the rest need not be read: the
// reader keeps only the first section of a name, and it ends at the next header. Only
// complete lines are looked at, as a cut line may read as a header it is not ("[a] ; note"
// cut after "]"); a UTF-16 file is read whole.
bool main_section_settled(std::string_view start);

// Reads the configuration file from the working directory. Throws ConfigOpenError
// when the file exists but cannot be opened.
LauncherState load_launcher_state(const RegionalSettings& settings, DateTime now);

}  // namespace qs
