#pragma once
#include <string>
#include <vector>

#include "platform/ini_file.h"

namespace qs {

// The non-empty `line_<i>` values of section `update_components` for i from 0 to
// lines_count - 1, in that order. Costs time in proportion to the file, not to lines_count.
std::vector<std::string> component_lines(const IniFile& ini);

}  // namespace qs
