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

ComponentEntry component_entry(const IniFile::Entry& entry, std::int32_t count) {
    const LineKey key = line_key(entry.name);
    if (key.verdict != ComponentVerdict::listed) return {key.verdict, 0};
    if (key.number >= count) return {ComponentVerdict::beyond_count, 0};
    const auto number = static_cast<std::int32_t>(key.number);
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
    const std::optional<IniFile::Section> section = ini.section(COMPONENTS_SECTION);
    if (!section || count <= 0) return {};

    // Instead of asking for line_0 .. line_<count-1> one by one (two billion look-ups for a
    // huge count), walk the entries and keep those a look-up would have found: once to
    // count them, so that the list is made at its size with no copy while it grows, and
    // once to take them. Only a file that has them out of order needs their numbers kept.
    std::vector<std::string_view> lines;
    std::vector<std::pair<std::int32_t, std::string_view>> unordered;
    bool in_order = true;
    for (int pass = 0; pass < 2; ++pass) {  // the first counts, the second takes
        std::size_t listed = 0;
        std::int32_t last = -1;
        for (auto walk = ini.entries(*section); const auto entry = walk.next();) {
            const ComponentEntry e = component_entry(*entry, count);
            if (e.verdict != ComponentVerdict::listed) continue;
            ++listed;
            if (pass == 0) {
                in_order = in_order && e.number > last;
                last = e.number;
            } else if (in_order) {
                lines.push_back(unquote(entry->value));
            } else {
                unordered.emplace_back(e.number, unquote(entry->value));
            }
        }
        if (in_order) lines.reserve(listed);
        else unordered.reserve(listed);
    }
    if (in_order) return lines;
    std::sort(unordered.begin(), unordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    lines.reserve(unordered.size());
    for (const auto& [n, value] : unordered) lines.push_back(value);
    return lines;
}

}  // namespace qs
