#include "config/component_lines.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "config/update_configuration.h"
#include "text/ascii_text.h"

namespace qs {
namespace {

struct LineKey {
    ComponentVerdict verdict;  // listed for a key that names a line
    std::int64_t number;
};

// A key written exactly `line_<i>` (any case of "line_"), i in decimal without leading zeros.
LineKey line_key(std::string_view key) {
    constexpr std::string_view prefix = LINE_KEY_PREFIX;
    constexpr LineKey other{ComponentVerdict::not_a_line_key, 0};
    if (key.size() <= prefix.size()) return other;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (ascii_lower(key[i]) != prefix[i]) return other;
    }
    const std::string_view digits = key.substr(prefix.size());
    std::int64_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return other;
        if (n <= INT32_MAX) n = n * 10 + (c - '0');  // past int32 it is beyond any count
    }
    if (digits.size() > 1 && digits[0] == '0') return {ComponentVerdict::leading_zeros, 0};
    return {ComponentVerdict::listed, n};
}

}  // namespace

ComponentEntry component_entry(const IniFile& ini, const IniFile::Section& section, std::size_t index,
                               std::int32_t count) {
    const IniFile::Entry& entry = section.entries[index];
    const LineKey key = line_key(entry.name);
    if (key.verdict != ComponentVerdict::listed) return {key.verdict, 0};
    if (key.number >= count) return {ComponentVerdict::beyond_count, 0};
    const auto number = static_cast<std::int32_t>(key.number);
    if (ini.entry_index(section, entry.name) != index) return {ComponentVerdict::later_duplicate, number};
    if (unquote(entry.value).empty()) return {ComponentVerdict::empty, number};
    return {ComponentVerdict::listed, number};
}

bool is_line_key(std::string_view key) { return line_key(key).verdict != ComponentVerdict::not_a_line_key; }

bool names_a_line(std::string_view key) {
    const LineKey line = line_key(key);
    return line.verdict == ComponentVerdict::listed && line.number < INT32_MAX;
}

ComponentEntry later_duplicate_entry(std::string_view key, std::int32_t count) {
    const LineKey line = line_key(key);
    if (line.verdict != ComponentVerdict::listed) return {line.verdict, 0};
    if (line.number >= count) return {ComponentVerdict::beyond_count, 0};
    return {ComponentVerdict::later_duplicate, static_cast<std::int32_t>(line.number)};
}

std::vector<std::string_view> component_lines(const IniFile& ini) {
    const std::int32_t count = ini.read_integer(COMPONENTS_SECTION, LINES_COUNT_KEY, 0);
    const IniFile::Section* section = ini.section(COMPONENTS_SECTION);
    if (section == nullptr || count <= 0) return {};

    // Instead of asking for line_0 .. line_<count-1> one by one (two billion look-ups for a
    // huge count), walk the entries once and keep those a look-up would have found.
    std::vector<std::pair<std::int32_t, std::string_view>> found;
    found.reserve(section->entries.size());  // no copy while it grows; room not written costs nothing
    for (std::size_t i = 0; i < section->entries.size(); ++i) {
        const ComponentEntry entry = component_entry(ini, *section, i, count);
        if (entry.verdict == ComponentVerdict::listed) found.emplace_back(entry.number, unquote(section->entries[i].value));
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<std::string_view> lines;
    lines.reserve(found.size());
    for (const auto& [n, value] : found) lines.push_back(value);
    return lines;
}

}  // namespace qs
