#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace qs {

// Reads a whole text as a 32-bit integer: leading blanks and tabs, a sign, a radix prefix
// ($ x X 0x 0X hex, & octal, % binary), digits, and nothing after. Decimal must fit in
// int32; prefixed values may use all 32 bits ("$FFFFFFFF" is -1). 256 chars or more fail.
std::optional<std::int32_t> text_to_int(std::string_view text);

}  // namespace qs
