#pragma once
// The regional settings as Windows keeps them, for the launcher and the tests' tools.
#include "dates/regional_settings.h"

namespace qs {

// A locale's settings by its Windows name ("ko-KR"; "" is the invariant locale); nullptr
// is the current user's locale with the user's customisations. Names are read only when
// the short date pattern writes them.
RegionalSettings read_regional_settings(const wchar_t* locale_name);

// Reads into `settings.names` those names of the locale that its short_date_pattern
// writes, and no others.
void read_date_names(const wchar_t* locale_name, RegionalSettings& settings);

// read_regional_settings(nullptr): what the launcher reads at start-up.
RegionalSettings read_user_regional_settings();

}  // namespace qs
