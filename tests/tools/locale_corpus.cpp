// locale_corpus [LOCALE...]: writes a few fixed date-times as every locale Windows knows
// writes them (short date, a blank, long time) and reads each text back with that locale's
// regional settings, as the launcher reads `last_update_check`. Lists every locale that does
// not read back to the second, with its settings and texts, and ends with the line
// `read back: N of M locales; K excluded (calendar not Gregorian)`. Exit code 1 when any
// locale that is not excluded fails. Named LOCALEs are also listed when they read back.
//
// A locale is excluded when its calendar is not one of the Gregorian ones
// (gregorian_locales.h states the rule); the listing says whether its texts read back.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <windows.h>
#include <shellapi.h>

#include "dates/date_time.h"
#include "dates/date_time_text.h"
#include "platform/win/regional_settings_win.h"
#include "platform/win/text_win.h"
#include "gregorian_locales.h"

namespace {

// Chosen so that every rule of reading is met somewhere: one-digit day and month, hours
// before and after noon, midnight and noon in 12-hour clocks, and years whose last two
// digits would make a valid day and month.
const qs::CivilDateTime kSamples[] = {
    {2026, 3, 4, 7, 5, 9, 0},
    {2026, 12, 15, 19, 45, 30, 0},
    {2012, 11, 10, 0, 0, 0, 0},
    {2001, 2, 3, 12, 30, 59, 0},
};
constexpr qs::DateTime kNow = 46371.5;  // 2026-12-15 12:00: anchors the two-digit year window

// The short date, a blank and the long time, as a program writing the INI file writes them.
std::string written_text(const std::wstring& locale, const qs::CivilDateTime& t) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(t.year);
    st.wMonth = static_cast<WORD>(t.month);
    st.wDay = static_cast<WORD>(t.day);
    st.wHour = static_cast<WORD>(t.hour);
    st.wMinute = static_cast<WORD>(t.minute);
    st.wSecond = static_cast<WORD>(t.second);
    wchar_t date[128], time[128];
    if (GetDateFormatEx(locale.c_str(), DATE_SHORTDATE, &st, nullptr, date, 128, nullptr) == 0 ||
        GetTimeFormatEx(locale.c_str(), 0, &st, nullptr, time, 128) == 0)
        return "(Windows could not format it)";
    return qs::win::narrow(std::wstring(date) + L" " + time);
}

using qs_tools::Reading;

std::vector<Reading> read_samples(const std::wstring& locale, const qs::RegionalSettings& settings) {
    std::vector<Reading> readings;
    for (const qs::CivilDateTime& t : kSamples) {
        Reading r{written_text(locale, t), "fails", qs::to_iso_text(t)};
        if (const auto value = qs::text_to_date_time(r.text, settings, kNow))
            r.read = qs::to_iso_text(qs::decode_date_time(*value));
        readings.push_back(r);
    }
    return readings;
}

void print_locale(const char* verdict, const std::string& name, const qs::RegionalSettings& s,
                  const std::vector<Reading>& readings, const std::string& note = {}) {
    std::printf("%s %s%s\n", verdict, name.c_str(), note.c_str());
    std::printf("  short date \"%s\", long time \"%s\", separators \"%s\" \"%s\", designators \"%s\" \"%s\"\n",
                s.short_date_pattern.c_str(), s.long_time_pattern.c_str(), s.date_separator.c_str(),
                s.time_separator.c_str(), s.am_designator.c_str(), s.pm_designator.c_str());
    for (const Reading& r : readings)
        std::printf("  %s \"%s\" -> %s, written %s\n", r.ok() ? "ok  " : "FAIL", r.text.c_str(), r.read.c_str(),
                    r.expected.c_str());
}

}  // namespace

int main() {
    const std::set<std::string> shown = qs_tools::named_locales();
    const std::vector<std::wstring> locales = qs_tools::all_locales();

    int served = 0, read_back = 0, excluded = 0;
    for (const std::wstring& locale : locales) {
        const std::string name = locale.empty() ? "(invariant)" : qs::win::narrow(locale);
        const qs::RegionalSettings settings = qs::read_regional_settings(locale.c_str());
        const std::vector<Reading> readings = read_samples(locale, settings);
        bool all_ok = true;
        for (const Reading& r : readings) all_ok = all_ok && r.ok();

        const int calendar = qs_tools::calendar_of(locale);
        if (!qs_tools::is_gregorian(calendar)) {
            ++excluded;
            print_locale("EXCLUDED", name, settings, readings,
                         ": " + qs_tools::exclusion_reason(calendar) + "; these texts " +
                             (all_ok ? "read back" : "do not read back"));
            continue;
        }
        ++served;
        if (all_ok) ++read_back;
        if (!all_ok || shown.count(name) > 0) print_locale(all_ok ? "READ" : "FAILED", name, settings, readings);
    }
    std::printf("read back: %d of %d locales; %d excluded (calendar not Gregorian)\n", read_back, served, excluded);
    return served > 0 && read_back == served ? 0 : 1;
}
