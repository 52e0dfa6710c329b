// chosen_formats_corpus [LOCALE...]: the short dates a player may choose in Region settings,
// for every locale Windows knows: its own short date with the weekday in front ("ddd " and
// "dddd "), and with the month as a name in the locale's own order (its M or MM as "MMM" and
// as "MMMM"). Windows' own formatter writes each at twelve dates that cover every month and
// every weekday, a blank and the long time after it; each text is read back with the
// locale's settings under that short date, the names fetched as the launcher fetches them.
// Lists every format that does not read back to the second, and ends with the line
// `read back: N of M formats in L locales; K locales excluded (calendar not Gregorian)`.
// Exit code 1 when any format of a locale that is not excluded fails. Named LOCALEs are
// listed in full. Excluded locales follow gregorian_locales.h.
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <windows.h>
#include <shellapi.h>

#include "gregorian_locales.h"
#include "dates/date_time.h"
#include "dates/date_time_text.h"
#include "platform/win/regional_settings_win.h"
#include "platform/win/text_win.h"

namespace {

constexpr qs::DateTime kNow = 46371.5;  // 2026-12-15 12:00: anchors the two-digit year window

// One date in each month of 2026, its weekday Monday for January, Tuesday for February and
// so on round the week; the day of the month of one digit in odd months, two in even ones;
// hours before and after noon, noon and midnight among them.
std::vector<qs::CivilDateTime> samples() {
    using namespace std::chrono;
    std::vector<qs::CivilDateTime> dates;
    for (unsigned m = 1; m <= 12; ++m) {
        const weekday first = weekday(sys_days(year(2026) / month(m) / 1));
        const unsigned wanted = (m - 1) % 7 + 1;  // ISO: Monday is 1
        const unsigned day = 1 + (wanted + 7 - first.iso_encoding()) % 7 + (m % 2 == 0 ? 7 : 0);
        const int hour = static_cast<int>((m * 5) % 24);
        dates.push_back({2026, static_cast<int>(m), static_cast<int>(day), hour, static_cast<int>(m * 4),
                         static_cast<int>(59 - m), 0});
    }
    return dates;
}

// The short date `format`, a blank and the long time, as Windows writes them for `locale`.
std::string written_text(const std::wstring& locale, const std::wstring& format, const qs::CivilDateTime& t) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(t.year);
    st.wMonth = static_cast<WORD>(t.month);
    st.wDay = static_cast<WORD>(t.day);
    st.wHour = static_cast<WORD>(t.hour);
    st.wMinute = static_cast<WORD>(t.minute);
    st.wSecond = static_cast<WORD>(t.second);
    wchar_t date[256], time[128];
    if (GetDateFormatEx(locale.c_str(), 0, &st, format.c_str(), date, 256, nullptr) == 0 ||
        GetTimeFormatEx(locale.c_str(), 0, &st, nullptr, time, 128) == 0)
        return "(Windows could not format it)";
    return qs::win::narrow(std::wstring(date) + L" " + time);
}

// `pattern` with its month number, the first run of M outside quotes, written as `name`;
// empty when it writes no month number.
std::string with_month_name(const std::string& pattern, const std::string& name) {
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\'') quoted = !quoted;
        if (quoted || pattern[i] != 'M') continue;
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == 'M') ++run;
        if (run > 2) return {};
        return pattern.substr(0, i) + name + pattern.substr(i + run);
    }
    return {};
}

// The formats a player may choose for this locale.
std::vector<std::string> chosen_formats(const std::string& short_date) {
    std::vector<std::string> formats = {"ddd " + short_date, "dddd " + short_date};
    for (const char* name : {"MMM", "MMMM"}) {
        const std::string format = with_month_name(short_date, name);
        if (!format.empty()) formats.push_back(format);
    }
    return formats;
}

using qs_tools::Reading;

struct FormatResult {
    std::string format;
    std::vector<Reading> readings;
    bool ok() const {
        for (const Reading& r : readings)
            if (!r.ok()) return false;
        return true;
    }
};

FormatResult read_format(const std::wstring& locale, qs::RegionalSettings settings, const std::string& format,
                         const std::vector<qs::CivilDateTime>& dates) {
    settings.short_date_pattern = format;
    settings.names = {};
    qs::read_date_names(locale.c_str(), settings);
    FormatResult result{format, {}};
    const std::wstring wide_format = qs::win::widen(format);
    for (const qs::CivilDateTime& t : dates) {
        Reading r{written_text(locale, wide_format, t), "fails", qs::to_iso_text(t)};
        if (const auto value = qs::text_to_date_time(r.text, settings, kNow))
            r.read = qs::to_iso_text(qs::decode_date_time(*value));
        result.readings.push_back(r);
    }
    return result;
}

void print_format(const FormatResult& f, bool all) {
    std::printf("  format \"%s\"%s\n", f.format.c_str(), f.ok() ? "" : ": FAILS");
    for (const Reading& r : f.readings)
        if (all || !r.ok())
            std::printf("    %s \"%s\" -> %s, written %s\n", r.ok() ? "ok  " : "FAIL", r.text.c_str(), r.read.c_str(),
                        r.expected.c_str());
}

}  // namespace

int main() {
    const std::set<std::string> shown = qs_tools::named_locales();
    const std::vector<qs::CivilDateTime> dates = samples();
    int formats = 0, read_back = 0, locales = 0, excluded = 0;
    for (const std::wstring& locale : qs_tools::all_locales()) {
        const std::string name = locale.empty() ? "(invariant)" : qs::win::narrow(locale);
        const qs::RegionalSettings settings = qs::read_regional_settings(locale.c_str());
        std::vector<FormatResult> results;
        bool all_ok = true;
        for (const std::string& format : chosen_formats(settings.short_date_pattern)) {
            results.push_back(read_format(locale, settings, format, dates));
            all_ok = all_ok && results.back().ok();
        }
        const int calendar = qs_tools::calendar_of(locale);
        const bool gregorian = qs_tools::is_gregorian(calendar);
        if (!gregorian) {
            ++excluded;
            std::printf("EXCLUDED %s: %s; these formats %s\n", name.c_str(),
                        qs_tools::exclusion_reason(calendar).c_str(), all_ok ? "read back" : "do not all read back");
            continue;
        }
        ++locales;
        for (const FormatResult& f : results) {
            ++formats;
            if (f.ok()) ++read_back;
        }
        if (all_ok && shown.count(name) == 0) continue;
        std::printf("%s %s: short date \"%s\", long time \"%s\"\n", all_ok ? "READ" : "FAILED", name.c_str(),
                    settings.short_date_pattern.c_str(), settings.long_time_pattern.c_str());
        for (const FormatResult& f : results)
            if (!f.ok() || shown.count(name) > 0) print_format(f, shown.count(name) > 0);
    }
    std::printf("read back: %d of %d formats in %d locales; %d locales excluded (calendar not Gregorian)\n", read_back,
                formats, locales, excluded);
    return formats > 0 && read_back == formats ? 0 : 1;
}
