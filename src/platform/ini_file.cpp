#include "platform/ini_file.h"

#include "platform/integer_text.h"

namespace qs {
namespace {

bool is_blank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string fold(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UTF-16 to UTF-8; a lone surrogate or an odd last byte becomes U+FFFD.
std::string utf16_to_utf8(std::string_view bytes, bool big_endian) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return big_endian ? (a << 8 | b) : (b << 8 | a);
    };
    const std::size_t units = bytes.size() / 2;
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

std::string decode(std::string_view bytes) {
    switch (encoding_of(bytes)) {
        case TextEncoding::utf8_bom: return std::string(bytes.substr(3));
        case TextEncoding::utf16_le: return utf16_to_utf8(bytes.substr(2), false);
        case TextEncoding::utf16_be: return utf16_to_utf8(bytes.substr(2), true);
        case TextEncoding::utf8: break;
    }
    return std::string(bytes);
}

void note(std::vector<IniFinding>* findings, IniFinding::Kind kind, std::size_t line,
          const std::vector<IniFile::Section>& sections, std::string_view text) {
    if (findings == nullptr) return;
    findings->push_back({kind, line, sections.empty() ? std::string() : sections.back().name, std::string(text)});
}

}  // namespace

TextEncoding encoding_of(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return TextEncoding::utf8_bom;
    if (bytes.starts_with("\xFF\xFE")) return TextEncoding::utf16_le;
    if (bytes.starts_with("\xFE\xFF")) return TextEncoding::utf16_be;
    return TextEncoding::utf8;
}

std::string_view unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

IniFile IniFile::parse(std::string_view bytes, std::vector<IniFinding>* findings) {
    using Kind = IniFinding::Kind;
    IniFile ini;
    const std::string text = decode(bytes);
    std::string_view rest = text;
    std::size_t line_number = 0;
    while (!rest.empty()) {
        ++line_number;
        // Lines end at CR LF, LF or a lone CR.
        const std::size_t end = rest.find_first_of("\r\n");
        std::string_view line = trim(rest.substr(0, end));
        if (end == std::string_view::npos) {
            rest = {};
        } else {
            const bool crlf = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n';
            rest.remove_prefix(end + (crlf ? 2 : 1));
        }
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            ini.sections_.push_back({std::string(line.substr(1, line.size() - 2)), {}});
            ini.entry_index_.emplace_back();
            if (!ini.section_index_.try_emplace(fold(ini.sections_.back().name), ini.sections_.size() - 1).second)
                note(findings, Kind::duplicate_section, line_number, ini.sections_, line);
            continue;
        }
        if (ini.sections_.empty()) {  // before the first section
            note(findings, Kind::before_first_section, line_number, ini.sections_, line);
            continue;
        }
        if (line.front() == '#') note(findings, Kind::hash_line, line_number, ini.sections_, line);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            if (line.front() != '#') note(findings, Kind::no_equals, line_number, ini.sections_, line);
            continue;
        }
        const std::string_view name = trim(line.substr(0, eq));
        if (name.empty()) {
            note(findings, Kind::empty_name, line_number, ini.sections_, line);
            continue;
        }
        Section& section = ini.sections_.back();
        section.entries.push_back({std::string(name), std::string(trim(line.substr(eq + 1)))});
        if (!ini.entry_index_.back().try_emplace(fold(name), section.entries.size() - 1).second)
            note(findings, Kind::duplicate_key, line_number, ini.sections_, line);
    }
    return ini;
}

const IniFile::Section* IniFile::section(std::string_view name) const {
    const auto it = section_index_.find(fold(name));
    return it == section_index_.end() ? nullptr : &sections_[it->second];
}

std::optional<std::size_t> IniFile::entry_index(const Section& s, std::string_view name) const {
    const auto& index = entry_index_[static_cast<std::size_t>(&s - sections_.data())];
    const auto it = index.find(fold(name));
    if (it == index.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> IniFile::find(std::string_view section_name, std::string_view name) const {
    const Section* s = section(section_name);
    if (s == nullptr) return std::nullopt;
    const auto i = entry_index(*s, name);
    if (!i) return std::nullopt;
    return std::string(unquote(s->entries[*i].value));
}

std::string IniFile::read_string(std::string_view section_name, std::string_view name,
                                 std::string_view fallback) const {
    auto value = find(section_name, name);
    return value ? std::move(*value) : std::string(fallback);
}

std::int32_t IniFile::read_integer(std::string_view section_name, std::string_view name,
                                   std::int32_t fallback) const {
    return text_to_int(read_string(section_name, name, "")).value_or(fallback);
}

}  // namespace qs
