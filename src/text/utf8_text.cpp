#include "text/utf8_text.h"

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

// Length of the valid UTF-8 sequence at `i`, or 0 when none starts there.
std::size_t valid_sequence(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
    const unsigned lead = byte(0);
    if (lead < 0x80) return 1;
    // The range the second byte must fall in: narrower after E0, ED, F0 and F4.
    unsigned low = 0x80, high = 0xBF;
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong below U+10000
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((byte(k) & 0xC0) != 0x80) return 0;
    return length;
}

}  // namespace

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t first_invalid_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = valid_sequence(text, i);
        if (n == 0) return i;
        i += n;
    }
    return std::string_view::npos;
}

void append_visible(std::string& out, std::string_view text) {
    std::size_t plain = 0;  // start of the run not yet copied
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            ++i;
            continue;
        }
        // Two-byte sequences (Cyrillic, most of a Russian report) without the full check.
        if (c >= 0xC2 && c <= 0xDF && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            i += 2;
            continue;
        }
        const std::size_t n = c < 0x20 || c == 0x7F ? 0 : valid_sequence(text, i);
        if (n > 0) {
            i += n;
            continue;
        }
        out.append(text.substr(plain, i - plain));
        if (c < 0x20) {
            out += "\xE2\x90";
            out += static_cast<char>(0x80 + c);
        } else {
            out += c == 0x7F ? "\xE2\x90\xA1" : "\xEF\xBF\xBD";
        }
        plain = ++i;
    }
    out.append(text.substr(plain));
}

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

// Blocks where each capital is followed by its small letter: the capital's offset, even
// or odd, within [first, last].
struct CasePairs {
    char32_t first, last;
};
constexpr CasePairs kEvenCapitals[] = {
    {0x100, 0x12F}, {0x132, 0x137}, {0x14A, 0x177},  // Latin Extended-A
    {0x1A0, 0x1A1}, {0x200, 0x21F}, {0x222, 0x233},  // Latin Extended-B: Vietnamese, Romanian
    {0x460, 0x481}, {0x48A, 0x4BF}, {0x4D0, 0x52F},  // Cyrillic beyond Russian
    {0x1E00, 0x1E95}, {0x1EA0, 0x1EFF},              // Latin Extended Additional: Vietnamese
};
constexpr CasePairs kOddCapitals[] = {
    {0x139, 0x148}, {0x179, 0x17E}, {0x1AF, 0x1B0}, {0x4C1, 0x4CE},
};

char32_t fold_case(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c < 0xC0) return c;
    // Nothing past fullwidth Z has a fold here, bytes that are no UTF-8 (0x110000 and up)
    // included: a pattern's designators may be tried against a long run of them.
    if (c > 0xFF3A) return c;
    if (c <= 0xDE && c != 0xD7) return c + 0x20;                  // À..Þ, not ×
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;  // Α..Ϋ
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // А..Я
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;                // Ѐ..Џ
    if (c >= 0x531 && c <= 0x556) return c + 0x30;                // Armenian
    if (c >= 0x1C90 && c <= 0x1CBF) return c - 0x1C90 + 0x10D0;   // Georgian Mtavruli
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;              // fullwidth Latin
    for (const CasePairs& p : kEvenCapitals)
        if (c >= p.first && c <= p.last) return c | 1;
    for (const CasePairs& p : kOddCapitals)
        if (c >= p.first && c <= p.last) return (c & 1) ? c + 1 : c;
    switch (c) {
        case 0x178: return 0xFF;    // Ÿ
        case 0x18F: return 0x259;   // Ə
        case 0x386: return 0x3AC;   // Ά
        case 0x388: return 0x3AD;   // Έ
        case 0x389: return 0x3AE;   // Ή
        case 0x38A: return 0x3AF;   // Ί
        case 0x38C: return 0x3CC;   // Ό
        case 0x38E: return 0x3CD;   // Ύ
        case 0x38F: return 0x3CE;   // Ώ
        case 0x3C2: return 0x3C3;   // final ς as σ
        case 0x4C0: return 0x4CF;   // Ӏ
        default: return c;
    }
}

std::size_t match_ignoring_case(std::string_view text, std::string_view word) {
    std::size_t t = 0, w = 0;
    while (w < word.size()) {
        if (t >= text.size() || fold_case(next_code_point(text, t)) != fold_case(next_code_point(word, w)))
            return 0;
    }
    return t;
}

std::string utf8_of_utf16_bytes(std::string_view bytes, bool big_endian) {
    auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return big_endian ? (a << 8 | b) : (b << 8 | a);
    };
    const std::size_t units = bytes.size() / 2;
    // Made at its size (a pair of surrogates counted as six bytes, not four): text whose
    // UTF-8 is longer than its UTF-16, as most of Asia's is, would otherwise grow past a
    // guess, and hold the text twice for a moment.
    std::size_t size = 3;
    for (std::size_t k = 0; k < units; ++k) {
        const char32_t u = unit(2 * k);
        size += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
    }
    std::string out;
    out.reserve(size);
    for (std::size_t k = 0; k < units; ++k) {
        char32_t u = unit(2 * k);
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            const char32_t low = unit(2 * (k + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++k;
                continue;
            }
        }
        append_utf8(out, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
    }
    if (bytes.size() % 2 != 0) append_utf8(out, 0xFFFD);
    return out;
}

}  // namespace qs
