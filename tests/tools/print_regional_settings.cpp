// print_regional_settings [TEXT]: prints the regional settings the launcher reads from
// Windows, one `field=value` line each in UTF-8. With TEXT, also how the launcher reads it
// as a date-time: `parsed=2026-12-15 22:30:05.000` or `parsed=fails`.
#include <cstdio>
#include <string>

#include <windows.h>
#include <shellapi.h>

#include "dates/date_time.h"
#include "dates/date_time_text.h"
#include "platform/win/regional_settings_win.h"
#include "platform/win/local_time.h"
#include "platform/win/text_win.h"

namespace {

// The first argument in UTF-8; main's argv would pass it through the ANSI code page.
bool first_argument(std::string& text) {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args == nullptr) return false;
    const bool found = count > 1;
    if (found) text = qs::win::narrow(args[1]);
    LocalFree(args);
    return found;
}

void print(const char* field, const std::string& value) { std::printf("%s=%s\n", field, value.c_str()); }

}  // namespace

int main() {
    const qs::RegionalSettings s = qs::read_user_regional_settings();
    print("short_date_pattern", s.short_date_pattern);
    print("long_time_pattern", s.long_time_pattern);
    print("date_separator", s.date_separator);
    print("time_separator", s.time_separator);
    print("decimal_separator", s.decimal_separator);
    print("am_designator", s.am_designator);
    print("pm_designator", s.pm_designator);

    std::string text;
    if (first_argument(text)) {
        const auto value = qs::text_to_date_time(text, s, qs::win::local_now());
        print("parsed", value ? qs::to_iso_text(qs::decode_date_time(*value)) : "fails");
    }
    return 0;
}
