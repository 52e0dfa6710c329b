// The INI reader and everything that reads its values must take any bytes, quickly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/component_lines.h"
#include "config/launcher_state.h"
#include "fuzz_budget.h"
#include "platform/integer_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    qs_fuzz::within_budget(size, [&] {
        const qs::IniFile ini = qs::IniFile::parse(std::string(bytes));
        (void)qs::launcher_state_from(ini, qs::RegionalSettings{}, 46371.5);
        (void)qs::component_lines(ini);
        (void)qs::text_to_int(bytes);
    });
    return 0;
}
