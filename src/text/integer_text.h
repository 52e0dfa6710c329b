#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qs {

// Reads a whole text as a 32-bit integer: leading blanks and tabs, a sign, a radix prefix
// ($ x X 0x 0X hex, & octal, % binary), digits, and nothing after. Decimal must fit in
// int32; prefixed values may use all 32 bits ("$FFFFFFFF" is -1). 256 chars or more fail.
std::optional<std::int32_t> text_to_int(std::string_view text);

// Why a text is not an integer, or how it was read: the same reading as text_to_int, which
// is built on it, for those who must say why a default was taken.
enum class IntegerFailure { none, empty, too_long, no_digits, bad_character, out_of_range };

struct IntegerReading {
    std::optional<std::int32_t> value;
    int radix = 10;                                  // 2, 8, 10 or 16, from the prefix
    IntegerFailure failure = IntegerFailure::none;
    std::size_t position = 0;                        // bad_character: its byte offset
    bool after_digits = false;                       // bad_character: digits came before it
};

IntegerReading read_integer_text(std::string_view text);

// `value` in upper-case hex, at least `digits` digits: hex_digits(0xA0, 4) is "00A0".
std::string hex_digits(std::uint32_t value, int digits);

}  // namespace qs
