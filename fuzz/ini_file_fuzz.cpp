// The INI reader and everything that reads its values must take any bytes, quickly, and
// read them alike whether it owns them or reads them in place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/component_lines.h"
#include "config/launcher_state.h"
#include "fuzz_budget.h"
#include "text/integer_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    qs_fuzz::within_budget(size, [&] {
        const qs::IniFile ini = qs::IniFile::parse(std::string(bytes));
        (void)qs::launcher_state_from(ini, qs::RegionalSettings{}, 46371.5);
        // Read in place, the same bytes give the same lines.
        if (qs::component_lines(ini) != qs::component_lines(qs::IniFile::parse_in_place(bytes))) std::abort();
        (void)qs::text_to_int(bytes);
    });
    return 0;
}
