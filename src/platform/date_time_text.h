#pragma once
#include <optional>
#include <string_view>

#include "platform/date_time.h"
#include "platform/regional_settings.h"

namespace qs {

// Reads date-time text as written under `settings`; `now` fills in a missing year or
// month and anchors the two-digit year window. Empty on any text it cannot read.
std::optional<DateTime> text_to_date_time(std::string_view text, const RegionalSettings& settings,
                                          DateTime now);

}  // namespace qs
