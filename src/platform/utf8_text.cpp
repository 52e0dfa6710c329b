#include "platform/utf8_text.h"

namespace qs {
namespace {

// Bytes that follow a UTF-8 lead byte, or -1 when it leads no sequence.
int continuation_count(unsigned char lead) {
    if (lead < 0x80) return 0;
    if (lead < 0xC0) return -1;
    if (lead < 0xE0) return 1;
    if (lead < 0xF0) return 2;
    return lead < 0xF8 ? 3 : -1;
}

}  // namespace

char32_t next_code_point(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i++]);
    const int extra = continuation_count(lead);
    if (extra < 0 || i + extra > s.size()) return 0x110000u + lead;
    char32_t c = lead & (0x7Fu >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) return 0x110000u + lead;
        c = (c << 6) | (next & 0x3Fu);
    }
    i += extra;
    return c;
}

char32_t fold_case(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;     // À..Þ, not ×
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;  // Α..Ϋ
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // А..Я
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;                // Ѐ..Џ
    return c;
}

std::size_t match_ignoring_case(std::string_view text, std::string_view word) {
    std::size_t t = 0, w = 0;
    while (w < word.size()) {
        if (t >= text.size() || fold_case(next_code_point(text, t)) != fold_case(next_code_point(word, w)))
            return 0;
    }
    return t;
}

}  // namespace qs
