#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/ini_file.h"

namespace qs {

// The non-empty `line_<i>` values of section `update_components` for i from 0 to
// lines_count - 1, in that order. Costs time in proportion to the file, not to lines_count.
// The lines are views into `ini`'s text, valid while `ini` lives: a list of a million
// components costs no copy of each.
std::vector<std::string_view> component_lines(const IniFile& ini);

// What the listing makes of one entry of section `update_components`.
enum class ComponentVerdict {
    listed,
    not_a_line_key,   // not line_<digits>: lines_count, or anything else
    leading_zeros,    // line_05 is not line_5, and no look-up asks for it
    beyond_count,     // line_<i> with i >= lines_count
    empty,            // found, but an empty value lists nothing
    later_duplicate,  // a look-up finds the first entry of that name
};

struct ComponentEntry {
    ComponentVerdict verdict;
    std::int32_t number;  // the i of line_<i>; 0 when it has none
};

// The verdict on `entry`, one that a look-up finds (as IniFile::entries gives them), when
// `count` lines are asked for; component_lines lists exactly the entries found `listed`.
ComponentEntry component_entry(const IniFile::Entry& entry, std::int32_t count);

// Whether `key` is written as a line key (`line_` and digits, any case of "line_"), whatever
// the listing makes of it.
bool is_line_key(std::string_view key);

// Whether a look-up of the listing may ask for `key`: `line_<i>` (any case of "line_"), i
// in decimal without leading zeros and below the largest count.
bool names_a_line(std::string_view key);

// The verdict on a later entry of a name the section already holds: the reader keeps only
// the first, and this says what component_entry would have made of the later one.
ComponentEntry later_duplicate_entry(std::string_view key, std::int32_t count);

}  // namespace qs
