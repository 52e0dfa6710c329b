#include "text/message_inserts.h"

#include "text/utf8_text.h"

namespace qs {
namespace {

// Reads the one or two digits of a numbered insert at `i`; 0 when there are none.
std::size_t insert_number(std::string_view raw, std::size_t& i) {
    std::size_t n = 0;
    for (int digits = 0; digits < 2 && i < raw.size() && is_digit(raw[i]); ++digits) n = n * 10 + (raw[i++] - '0');
    return n;
}

}  // namespace

std::string fill_message_inserts(std::string_view raw, std::span<const std::string_view> inserts) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '%' || i + 1 == raw.size()) {
            out += raw[i];
            continue;
        }
        const char next = raw[++i];
        if (next == '0') return out;
        if (is_digit(next)) {
            const std::size_t n = insert_number(raw, i);
            // A format between exclamation marks belongs to the insert: the texts are strings.
            if (i < raw.size() && raw[i] == '!') {
                const std::size_t close = raw.find('!', i + 1);
                if (close != std::string_view::npos) i = close + 1;
            }
            if (n <= inserts.size()) out += inserts[n - 1];
            --i;
            continue;
        }
        switch (next) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            default: out += next; break;
        }
    }
    return out;
}

bool message_has_inserts(std::string_view raw) {
    for (std::size_t i = 0; i + 1 < raw.size(); ++i) {
        if (raw[i] != '%') continue;
        const char next = raw[++i];
        if (next >= '1' && next <= '9') return true;
        const bool letter = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
        if (letter && next != 'n' && next != 'r' && next != 't') return true;  // printf-style: %s, %hs, %lx
        if (next == '0' && i + 1 < raw.size() && is_digit(raw[i + 1])) return true;  // %08lx
    }
    return false;
}

std::string_view without_caption_line(std::string_view text) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view first = text.substr(0, end);
    if (first.size() < 3 || first.front() != '{' || first.back() != '}') return text;
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end);
    while (!text.empty() && (text.front() == '\r' || text.front() == '\n')) text.remove_prefix(1);
    return text;
}

void replace_first(std::string& text, std::string_view placeholder, std::string_view value) {
    const std::size_t at = text.find(placeholder);
    if (at != std::string::npos) text.replace(at, placeholder.size(), value);
}

}  // namespace qs
