#include "platform/win/regional_settings_win.h"

#include <windows.h>

#include <array>

#include "platform/win/text_win.h"

namespace qs {
namespace {

// One value of a locale as UTF-8. The user-default locale includes the user's
// customisations. Leaves `field` as it is when Windows has no answer.
void read_locale_value(const wchar_t* locale_name, LCTYPE type, std::string& field) {
    // One call for the usual value, which fits the first buffer; a longer one is asked its size.
    std::wstring value(128, L'\0');
    int written = GetLocaleInfoEx(locale_name, type, value.data(), static_cast<int>(value.size()));  // NUL included
    if (written <= 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        const int size = GetLocaleInfoEx(locale_name, type, nullptr, 0);
        if (size <= 0) return;
        value.assign(static_cast<std::size_t>(size), L'\0');
        written = GetLocaleInfoEx(locale_name, type, value.data(), size);
    }
    if (written <= 0) return;
    value.resize(static_cast<std::size_t>(written - 1));
    field = win::narrow(value);
}

// `names.size()` values of the locale from `first` on: LOCALE_SDAYNAME1..7 and the like
// are numbered one after another.
template <std::size_t N>
void read_names(const wchar_t* locale_name, LCTYPE first, LCTYPE flags, std::array<std::string, N>& names) {
    for (std::size_t i = 0; i < N; ++i)
        read_locale_value(locale_name, (first + static_cast<LCTYPE>(i)) | flags, names[i]);
}

}  // namespace

void read_date_names(const wchar_t* locale_name, RegionalSettings& s) {
    const NamesInPattern needed = names_in_pattern(s.short_date_pattern);
    DateNames& n = s.names;
    if (needed.abbreviated_days) read_names(locale_name, LOCALE_SABBREVDAYNAME1, 0, n.abbreviated_days);
    if (needed.days) read_names(locale_name, LOCALE_SDAYNAME1, 0, n.days);
    if (needed.abbreviated_months) {
        read_names(locale_name, LOCALE_SABBREVMONTHNAME1, 0, n.abbreviated_months);
        read_names(locale_name, LOCALE_SABBREVMONTHNAME1, LOCALE_RETURN_GENITIVE_NAMES, n.abbreviated_genitive_months);
    }
    if (needed.months) {
        read_names(locale_name, LOCALE_SMONTHNAME1, 0, n.months);
        read_names(locale_name, LOCALE_SMONTHNAME1, LOCALE_RETURN_GENITIVE_NAMES, n.genitive_months);
    }
}

RegionalSettings read_regional_settings(const wchar_t* locale_name) {
    RegionalSettings s;
    read_locale_value(locale_name, LOCALE_SSHORTDATE, s.short_date_pattern);
    read_locale_value(locale_name, LOCALE_STIMEFORMAT, s.long_time_pattern);
    read_locale_value(locale_name, LOCALE_SDATE, s.date_separator);
    read_locale_value(locale_name, LOCALE_STIME, s.time_separator);
    read_locale_value(locale_name, LOCALE_SDECIMAL, s.decimal_separator);
    read_locale_value(locale_name, LOCALE_S1159, s.am_designator);
    read_locale_value(locale_name, LOCALE_S2359, s.pm_designator);
    read_date_names(locale_name, s);  // nothing for a numeric short date
    return s;
}

RegionalSettings read_user_regional_settings() { return read_regional_settings(LOCALE_NAME_USER_DEFAULT); }

}  // namespace qs
