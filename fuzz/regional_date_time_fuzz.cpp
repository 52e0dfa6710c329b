// Date-time text under regional settings drawn from the input too: a future Windows may
// ship locale data no corpus holds, and the pattern matcher must take any of it without
// crashing or taking long. The settings come first, each field ended by a backslash and one
// more byte ("\\" is a backslash); then the day and month names in one such field, split
// at '|': abbreviated days, days, abbreviated months, months, genitive months, abbreviated
// genitive months; "now" comes from the last 11 bytes; the text is the rest.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_budget.h"
#include "dates/date_time_text.h"

namespace {

// Fills the names in order from `list`, one between each '|'; those it lacks stay empty.
void draw_names(std::string_view list, qs::DateNames& n) {
    std::string* const names[] = {
        n.abbreviated_days.data(), n.days.data(), n.abbreviated_months.data(), n.months.data(),
        n.genitive_months.data(), n.abbreviated_genitive_months.data()};
    const std::size_t counts[] = {7, 7, 12, 12, 12, 12};
    std::size_t start = 0;
    for (std::size_t group = 0; group < 6; ++group) {
        for (std::size_t i = 0; i < counts[group]; ++i) {
            if (start > list.size()) return;
            const std::size_t end = std::min(list.find('|', start), list.size());
            names[group][i] = list.substr(start, end - start);
            start = end + 1;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    qs::RegionalSettings s;
    for (std::string* field : {&s.short_date_pattern, &s.long_time_pattern, &s.date_separator, &s.time_separator,
                               &s.decimal_separator, &s.am_designator, &s.pm_designator}) {
        *field = input.ConsumeRandomLengthString(64);
    }
    draw_names(input.ConsumeRandomLengthString(1024), s.names);
    // Any day of years 1..9999 (-693593..2958465 days since 1899-12-30), any time of day.
    const double now = input.ConsumeIntegralInRange<std::int32_t>(-693593, 2958465) +
                       input.ConsumeProbability<double>();
    const std::string text = input.ConsumeRemainingBytesAsString();
    qs_fuzz::within_budget(size, [&] {
        const auto value = qs::text_to_date_time(text, s, now);
        if (value && !(std::isfinite(*value) && std::abs(*value) < 3000000)) std::abort();
    });
    return 0;
}
