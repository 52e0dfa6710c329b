#include "text/integer_text.h"

namespace qs {
namespace {

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

}  // namespace

std::optional<std::int32_t> text_to_int(std::string_view text) { return read_integer_text(text).value; }

IntegerReading read_integer_text(std::string_view text) {
    IntegerReading r;
    const auto fail = [&r](IntegerFailure why, std::size_t at = 0) {
        r.failure = why;
        r.position = at;
        return r;
    };
    if (text.empty()) return fail(IntegerFailure::empty);
    if (text.size() >= 256) return fail(IntegerFailure::too_long);
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    int radix = 10;
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        radix = 16;
        i += 2;
    } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        radix = 16;
        ++i;
    } else if (!rest.empty() && rest[0] == '&') {
        radix = 8;
        ++i;
    } else if (!rest.empty() && rest[0] == '%') {
        radix = 2;
        ++i;
    }
    r.radix = radix;
    if (i == text.size()) return fail(IntegerFailure::no_digits);

    // Decimal must fit int32 with its sign; a prefixed value may use all 32 bits.
    const std::uint64_t limit = radix != 10 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    std::uint64_t magnitude = 0;
    const std::size_t first_digit = i;
    for (; i < text.size(); ++i) {
        const int d = digit_value(text[i]);
        if (d >= radix) {
            r.after_digits = i > first_digit;
            return fail(IntegerFailure::bad_character, i);
        }
        magnitude = magnitude * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
        if (magnitude > limit) return fail(IntegerFailure::out_of_range);
    }
    auto bits = static_cast<std::uint32_t>(magnitude);
    if (negative) bits = 0u - bits;
    r.value = static_cast<std::int32_t>(bits);
    return r;
}

std::string hex_digits(std::uint32_t value, int digits) {
    std::string out;
    for (std::uint32_t rest = value; rest != 0 || digits > 0; rest >>= 4, --digits) out += "0123456789ABCDEF"[rest & 0xF];
    return {out.rbegin(), out.rend()};
}

}  // namespace qs
