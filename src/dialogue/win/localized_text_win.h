#pragma once
#include <string>
#include <string_view>

namespace qs {

// localized_text, asking Windows for the system language on every call.
std::string get_localized_text(std::string_view key);

}  // namespace qs
