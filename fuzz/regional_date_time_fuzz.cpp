// Date-time text under regional settings drawn from the input too: a future Windows may
// ship locale data no corpus holds, and the pattern matcher must take any of it without
// crashing or taking long. The settings come first, each field ended by a backslash and one
// more byte ("\\" is a backslash); "now" comes from the last 11 bytes; the text is the rest.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_budget.h"
#include "platform/date_time_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    qs::RegionalSettings s;
    for (std::string* field : {&s.short_date_pattern, &s.long_time_pattern, &s.date_separator, &s.time_separator,
                               &s.decimal_separator, &s.am_designator, &s.pm_designator}) {
        *field = input.ConsumeRandomLengthString(64);
    }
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
