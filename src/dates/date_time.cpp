#include "dates/date_time.h"

#include <chrono>
#include <cmath>

namespace qs {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr sys_days kEpoch = std::chrono::year{1899} / 12 / 30;
constexpr sys_days kFirstDay = std::chrono::year{1} / 1 / 1;       // day -693593
constexpr sys_days kLastDay = std::chrono::year{9999} / 12 / 31;   // day 2958465
constexpr double kMillisecondsPerDay = 86'400'000.0;

bool in_range(int value, int low, int high) { return low <= value && value <= high; }

bool clock_ok(const CivilDateTime& t) {
    return in_range(t.hour, 0, 23) && in_range(t.minute, 0, 59) && in_range(t.second, 0, 59) &&
           in_range(t.millisecond, 0, 999);
}

// Milliseconds since midnight: 0..86'399'999.
int millisecond_of_day(const CivilDateTime& t) {
    return ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond;
}

}  // namespace

std::optional<DateTime> encode_date_time(const CivilDateTime& t) {
    if (!in_range(t.year, 1, 9999) || !in_range(t.month, 1, 12) || !in_range(t.day, 1, 31) ||
        !clock_ok(t))
        return std::nullopt;
    const year_month_day date{std::chrono::year{t.year},
                              std::chrono::month{static_cast<unsigned>(t.month)},
                              std::chrono::day{static_cast<unsigned>(t.day)}};
    if (!date.ok()) return std::nullopt;  // 30 February, 29 February of a common year

    const double day_number = static_cast<double>((sys_days{date} - kEpoch).count());
    const double time_of_day = millisecond_of_day(t) / kMillisecondsPerDay;  // [0, 1)
    return day_number < 0 ? day_number - time_of_day : day_number + time_of_day;
}

CivilDateTime decode_date_time(DateTime value) {
    constexpr double kLastMillisecond = 0.999'999'99;
    const double first = static_cast<double>((kFirstDay - kEpoch).count());  // its 00:00
    const double last = static_cast<double>((kLastDay - kEpoch).count()) + kLastMillisecond;
    if (std::isnan(value)) value = 0;
    if (value < first - kLastMillisecond) value = first;  // before year 1
    if (value > last) value = last;

    // The whole part is the day either side of the epoch; the fraction's size is the time of day.
    const double whole = std::trunc(value);
    auto day = kEpoch + days{static_cast<days::rep>(whole)};
    long ms = std::lround(std::fabs(value - whole) * kMillisecondsPerDay);  // 0..86'400'000
    if (ms == static_cast<long>(kMillisecondsPerDay)) {  // rounded up to the next midnight
        ms = 0;
        if (day < kLastDay) day += days{1};
    }

    const year_month_day date{day};
    CivilDateTime t;
    t.year = static_cast<int>(date.year());
    t.month = static_cast<int>(static_cast<unsigned>(date.month()));
    t.day = static_cast<int>(static_cast<unsigned>(date.day()));
    t.millisecond = static_cast<int>(ms % 1000);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.minute = static_cast<int>(ms / 60'000 % 60);
    t.hour = static_cast<int>(ms / 3'600'000);
    return t;
}

namespace {

// `value` in decimal, zero-padded to `width` characters sign included, as printf's %0*d.
// Written out rather than formatted: printf would bring its whole engine into the executable.
void append_padded(std::string& out, int value, std::size_t width) {
    const std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    const std::size_t used = digits.size() + (value < 0 ? 1 : 0);
    if (value < 0) out += '-';
    if (used < width) out.append(width - used, '0');
    out += digits;
}

}  // namespace

std::string to_iso_text(const CivilDateTime& t) {
    const struct {
        char before;  // '\0': none
        int value;
        std::size_t width;
    } fields[] = {{'\0', t.year, 4},  {'-', t.month, 2},  {'-', t.day, 2},        {' ', t.hour, 2},
                  {':', t.minute, 2}, {':', t.second, 2}, {'.', t.millisecond, 3}};
    std::string text;
    text.reserve(23);
    for (const auto& field : fields) {
        if (field.before != '\0') text += field.before;
        append_padded(text, field.value, field.width);
    }
    return text;
}

std::int64_t seconds_between(DateTime now, DateTime then) {
    constexpr double kHalfMillisecond = 1.0 / 172'800'000.0;  // days; the double 5.787037037037037e-9
    double d = now - then;
    // Before the epoch the time of day runs backwards; these shift a span that crosses it.
    if (now > 0 && then < 0) d -= 0.5;
    if (now < -1 && then > -1) d += 0.5;
    return static_cast<std::int64_t>(std::trunc((std::fabs(d) + kHalfMillisecond) * 86400.0));
}

}  // namespace qs
