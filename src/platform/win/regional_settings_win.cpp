#include "platform/regional_settings.h"

#include <windows.h>

#include "platform/win/text_win.h"

namespace qs {
namespace {

// One value of a locale as UTF-8. The user-default locale includes the user's
// customisations. Leaves `field` as it is when Windows has no answer.
void read_locale_value(const wchar_t* locale_name, LCTYPE type, std::string& field) {
    const int size = GetLocaleInfoEx(locale_name, type, nullptr, 0);  // NUL included
    if (size <= 0) return;
    std::wstring value(static_cast<std::size_t>(size), L'\0');
    const int written = GetLocaleInfoEx(locale_name, type, value.data(), size);
    if (written <= 0) return;
    value.resize(static_cast<std::size_t>(written - 1));
    field = win::narrow(value);
}

}  // namespace

RegionalSettings read_regional_settings(const wchar_t* locale_name) {
    RegionalSettings s;
    read_locale_value(locale_name, LOCALE_SSHORTDATE, s.short_date_pattern);
    read_locale_value(locale_name, LOCALE_STIMEFORMAT, s.long_time_pattern);
    read_locale_value(locale_name, LOCALE_SDATE, s.date_separator);
    read_locale_value(locale_name, LOCALE_STIME, s.time_separator);
    read_locale_value(locale_name, LOCALE_SDECIMAL, s.decimal_separator);
    read_locale_value(locale_name, LOCALE_S1159, s.am_designator);
    read_locale_value(locale_name, LOCALE_S2359, s.pm_designator);
    return s;
}

RegionalSettings read_user_regional_settings() { return read_regional_settings(LOCALE_NAME_USER_DEFAULT); }

}  // namespace qs
