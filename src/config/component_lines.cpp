#include "config/component_lines.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "config/update_configuration.h"

namespace qs {
namespace {

// The number in a key written exactly `line_<i>` (any case of "line_"), i in decimal
// without leading zeros; empty for every other key.
std::optional<std::int32_t> line_number(std::string_view key) {
    constexpr std::string_view prefix = "line_";
    if (key.size() <= prefix.size() || key.size() > prefix.size() + 10) return std::nullopt;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = (key[i] >= 'A' && key[i] <= 'Z') ? static_cast<char>(key[i] - 'A' + 'a') : key[i];
        if (c != prefix[i]) return std::nullopt;
    }
    const std::string_view digits = key.substr(prefix.size());
    if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
    std::int64_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(n);
}

}  // namespace

std::vector<std::string_view> component_lines(const IniFile& ini) {
    const std::int32_t count = ini.read_integer(COMPONENTS_SECTION, "lines_count", 0);
    const IniFile::Section* section = ini.section(COMPONENTS_SECTION);
    if (section == nullptr || count <= 0) return {};

    // Instead of asking for line_0 .. line_<count-1> one by one (two billion look-ups for a
    // huge count), walk the entries once and keep those a look-up would have found.
    std::vector<std::pair<std::int32_t, std::string_view>> found;
    for (std::size_t i = 0; i < section->entries.size(); ++i) {
        const IniFile::Entry& entry = section->entries[i];
        const auto n = line_number(entry.name);
        if (!n || *n >= count) continue;
        if (ini.entry_index(*section, entry.name) != i) continue;  // a later duplicate is never found
        const std::string_view value = unquote(entry.value);
        if (!value.empty()) found.emplace_back(*n, value);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<std::string_view> lines;
    lines.reserve(found.size());
    for (const auto& [n, value] : found) lines.push_back(value);
    return lines;
}

}  // namespace qs
