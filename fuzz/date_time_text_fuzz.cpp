// Date-time text under three regional settings: no crash, no slow input, and every value
// read back is a real date-time.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_budget.h"
#include "dates/date_time_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const qs::RegionalSettings settings[] = {
        {},
        {"dd.MM.yyyy", "H:mm:ss", ".", ":", ",", "", ""},
        {"yyyy. MM. dd.", "tt h:mm:ss", ". ", ":", ".", "\xEC\x98\xA4\xEC\xA0\x84", "\xEC\x98\xA4\xED\x9B\x84"},
    };
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qs_fuzz::within_budget(size, [&] {
        for (const auto& s : settings) {
            const auto value = qs::text_to_date_time(text, s, 46371.5);
            if (value && !(std::isfinite(*value) && std::abs(*value) < 3000000)) std::abort();
        }
    });
    return 0;
}
