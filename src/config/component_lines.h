#pragma once
#include <string_view>
#include <vector>

#include "platform/ini_file.h"

namespace qs {

// The non-empty `line_<i>` values of section `update_components` for i from 0 to
// lines_count - 1, in that order. Costs time in proportion to the file, not to lines_count.
// The lines are views into `ini`'s text, valid while `ini` lives: a list of a million
// components costs no copy of each.
std::vector<std::string_view> component_lines(const IniFile& ini);

}  // namespace qs
