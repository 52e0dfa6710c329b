#pragma once
#include <string>

namespace qs::win {

// The process's working directory at whatever length it has (longer than MAX_PATH too);
// empty when it cannot be read.
std::wstring current_directory();

}  // namespace qs::win
