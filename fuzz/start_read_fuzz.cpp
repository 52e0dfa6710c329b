// A start reads only as much of the file as section [main] needs, and parses only that
// section; the update prompt parses only its own. Whatever the bytes, and however the reads
// cut them, each must come to what a parse of the whole file gives.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "config/component_lines.h"
#include "config/launcher_state.h"
#include "config/update_configuration.h"
#include "fuzz_budget.h"
#include "platform/config_file.h"

namespace {

bool same(const qs::LauncherState& a, const qs::LauncherState& b) {
    return std::memcmp(&a.last_update_check, &b.last_update_check, sizeof a.last_update_check) == 0 &&
           a.installation_valid == b.installation_valid && a.updates_present == b.updates_present;
}

}  // namespace

// The first two bytes: the size of each read (1 to 32768), and in the top bit whether the
// reader knows the file's size beforehand; the file is the rest.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t chunk = 1 + (data[0] | (data[1] & 0x7F) << 8);
    const bool size_known = (data[1] & 0x80) != 0;
    const std::string_view file(reinterpret_cast<const char*>(data) + 2, size - 2);
    qs_fuzz::within_budget(file.size(), [&] {
        std::size_t at = 0;
        const auto read = [&](char* buffer, std::size_t room) -> std::optional<std::size_t> {
            const std::size_t n = std::min({chunk, room, file.size() - at});
            if (n > 0) std::memcpy(buffer, file.data() + at, n);
            at += n;
            return n;
        };
        const std::string start = qs::read_all_chunks(
            read, [] { return qs::config_open_error("update_configuration.ini", "no failure here"); },
            size_known ? file.size() : 0, qs::main_section_settled);
        if (file.substr(0, start.size()) != start) std::abort();
        const qs::IniFile whole = qs::IniFile::parse(std::string(file));
        const qs::RegionalSettings settings{};
        constexpr qs::DateTime kNow = 46371.5;
        if (!same(qs::launcher_state_from(qs::IniFile::parse_section(start, qs::MAIN_SECTION), settings, kNow),
                  qs::launcher_state_from(whole, settings, kNow)))
            std::abort();
        if (qs::component_lines(qs::IniFile::parse_section(std::string(file), qs::COMPONENTS_SECTION)) !=
            qs::component_lines(whole))
            std::abort();
    });
    return 0;
}
