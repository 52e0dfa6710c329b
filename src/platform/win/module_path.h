#pragma once
#include <string>

namespace qs::win {

// The running executable's full path; empty when Windows cannot give it.
std::wstring own_module_path();

}  // namespace qs::win
