#include "text/ini_lines.h"

#include "text/ascii_text.h"
#include "text/look_alikes.h"
#include "text/utf8_text.h"

namespace qs {
namespace {

// Where the first line ends: the first CR or LF, or npos. A plain loop: find_first_of
// with a set of two calls memchr once per byte.
std::size_t line_break(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') return i;
    }
    return std::string_view::npos;
}

}  // namespace

std::string_view trim_ini_blanks(std::string_view s) {
    while (!s.empty() && is_ini_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_ini_blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view take_ini_line(std::string_view& rest) {
    const std::size_t end = line_break(rest);
    const std::string_view line = trim_ini_blanks(rest.substr(0, end));
    if (end == std::string_view::npos) {
        rest = {};
    } else {
        const bool crlf = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n';
        rest.remove_prefix(end + (crlf ? 2 : 1));
    }
    return line;
}

IniLine classify_ini_line(std::string_view line) {
    if (line.empty() || line.front() == ';') return {};
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
        return {IniLine::Kind::header, line.substr(1, line.size() - 2), {}};
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return {IniLine::Kind::other, {}, {}};
    return {IniLine::Kind::entry, trim_ini_blanks(line.substr(0, eq)), trim_ini_blanks(line.substr(eq + 1))};
}

std::optional<std::string_view> hidden_header_name(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size() && static_cast<unsigned char>(line[start]) >= 0x80) {
        std::size_t next = start;
        if (!shows_as_blank(next_code_point(line, next))) break;
        start = next;
    }
    if (start == 0) return std::nullopt;
    const std::string_view rest = trim_ini_blanks(line.substr(start));
    if (rest.size() < 2 || rest.front() != '[' || rest.back() != ']') return std::nullopt;
    return rest.substr(1, rest.size() - 2);
}

std::string_view unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace qs
