#pragma once
#include "dates/date_time.h"

namespace qs::win {

// The current local date-time as days since 1899-12-30.
DateTime local_now();

}  // namespace qs::win
