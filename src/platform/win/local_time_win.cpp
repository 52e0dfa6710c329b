#include <windows.h>

#include "platform/win/local_time.h"

namespace qs::win {

DateTime local_now() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return encode_date_time({t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds})
        .value_or(0);
}

}  // namespace qs::win
