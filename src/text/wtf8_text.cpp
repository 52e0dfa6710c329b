#include "text/wtf8_text.h"

#include "text/integer_text.h"

namespace qs::wtf8_detail {

Sequence sequence_at(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
    const unsigned lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t c = 0;
    char32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, lowest = 0x10000;
    } else {
        return {0, 0};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return {0, 0};
        c = (c << 6) | (byte(k) & 0x3F);
    }
    if (c < lowest || c > 0x10FFFF) return {0, 0};
    return {c, length};
}

}  // namespace qs::wtf8_detail

namespace qs {

std::string wtf8_shown(std::string_view wtf8) {
    std::string out;
    out.reserve(wtf8.size());
    for (std::size_t i = 0; i < wtf8.size();) {
        const wtf8_detail::Sequence s = wtf8_detail::sequence_at(wtf8, i);
        if (s.length == 3 && s.code_point >= 0xD800 && s.code_point <= 0xDFFF) {
            out += "\xEF\xBF\xBD[";
            out += hex_digits(s.code_point, 4);
            out += ']';
        } else {
            out.append(wtf8.substr(i, s.length == 0 ? 1 : s.length));
        }
        i += s.length == 0 ? 1 : s.length;
    }
    return out;
}

}  // namespace qs
