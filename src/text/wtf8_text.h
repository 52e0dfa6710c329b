#pragma once
// Windows' wide text as it comes, which need not be valid UTF-16, carried in the 8-bit
// strings the rest of the launcher uses. Valid UTF-16 gives plain UTF-8; a lone surrogate
// gets the three bytes its code point would have (ED A0..BF xx), so that it goes back to
// the same code unit instead of U+FFFD. A command line that a program hands on keeps the
// player's text exactly.
//
// Templates over the wide string type, so that Windows code uses std::wstring and adds no
// second string type to the executable, while tests elsewhere use std::u16string.
#include <cstddef>
#include <string>
#include <string_view>

#include "text/utf8_text.h"

namespace qs {

namespace wtf8_detail {

// The code point of the sequence at `i` and its length, or length 0 when none starts there.
// Surrogates are allowed; overlong forms and code points past U+10FFFF are not.
struct Sequence {
    char32_t code_point;
    std::size_t length;
};
Sequence sequence_at(std::string_view s, std::size_t i);

}  // namespace wtf8_detail

template <class Wide>
std::string wtf8_from_utf16(const Wide& utf16) {
    const auto high = [](char32_t u) { return u >= 0xD800 && u <= 0xDBFF; };
    const auto low = [](char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = static_cast<char16_t>(utf16[i]);
        if (high(c) && i + 1 < utf16.size() && low(static_cast<char16_t>(utf16[i + 1]))) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(utf16[i + 1]) - 0xDC00);
            ++i;
        }
        append_utf8(out, c);
    }
    return out;
}

// The inverse; any byte that starts no sequence of the form above becomes U+FFFD, as
// Windows' own conversion would make of it.
template <class Wide>
Wide utf16_from_wtf8(std::string_view wtf8) {
    using Unit = typename Wide::value_type;
    Wide out;
    out.reserve(wtf8.size());
    for (std::size_t i = 0; i < wtf8.size();) {
        const wtf8_detail::Sequence s = wtf8_detail::sequence_at(wtf8, i);
        char32_t c = s.length == 0 ? 0xFFFD : s.code_point;
        i += s.length == 0 ? 1 : s.length;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<Unit>(0xD800 + (c >> 10));
            c = 0xDC00 + (c & 0x3FF);
        }
        out += static_cast<Unit>(c);
    }
    return out;
}

// For the eyes: each lone surrogate as one U+FFFD and its code unit in brackets
// ("\xEF\xBF\xBD[D800]"), where a reader would show its three bytes as three marks; all
// else as it is.
std::string wtf8_shown(std::string_view wtf8);

}  // namespace qs
