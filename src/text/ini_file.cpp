#include "text/ini_file.h"

#include <algorithm>
#include <utility>

#include "text/integer_text.h"
#include "text/look_alikes.h"
#include "text/ascii_text.h"
#include "text/utf8_text.h"

namespace qs {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_ini_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_ini_blank(s.back())) s.remove_suffix(1);
    return s;
}


// FNV-1a of the folded bytes, started from `seed` so that one table can hold the entries
// of every section.
std::uint64_t hash_folded(std::string_view s, std::uint64_t seed) {
    std::uint64_t h = 14695981039346656037ull ^ seed;
    for (const char c : s) h = (h ^ static_cast<unsigned char>(ascii_lower(c))) * 1099511628211ull;
    return h ^ (h >> 29);
}

std::uint64_t section_seed(std::size_t section) { return (section + 1) * 0x9E3779B97F4A7C15ull; }

// The slot `hash` leads to that is free or whose index `same` accepts; `slots` is not empty.
template <typename Same>
std::size_t probe(const std::vector<std::uint32_t>& slots, std::uint64_t hash, Same same) {
    const std::size_t mask = slots.size() - 1;
    std::size_t i = static_cast<std::size_t>(hash) & mask;
    while (slots[i] != 0 && !same(slots[i] - 1)) i = (i + 1) & mask;
    return i;
}

bool no_other(std::size_t) { return false; }

// Whether a table must grow before it holds `count` indexes: it stays at most half full.
bool must_grow(const std::vector<std::uint32_t>& slots, std::size_t count) { return 2 * count > slots.size(); }

// A table twice the size (8 at first), all free; the caller puts its indexes back.
void grow(std::vector<std::uint32_t>& slots) {
    const std::size_t size = slots.empty() ? 8 : 2 * slots.size();
    slots.assign(size, 0);
}

// Where the first line ends: the first CR or LF, or npos. A plain loop: find_first_of
// with a set of two calls memchr once per byte.
std::size_t line_break(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') return i;
    }
    return std::string_view::npos;
}

// The text as UTF-8, and where it starts in it (after a UTF-8 byte-order mark).
std::size_t decode(std::string& bytes) {
    switch (encoding_of(bytes)) {
        case TextEncoding::utf8_bom: return 3;
        case TextEncoding::utf16_le: bytes = utf8_of_utf16_bytes(std::string_view(bytes).substr(2)); break;
        case TextEncoding::utf16_be: bytes = utf8_of_utf16_bytes(std::string_view(bytes).substr(2), true); break;
        case TextEncoding::utf8: break;
    }
    return 0;
}

void note(IniFindings* findings, IniFinding::Kind kind, std::size_t line, std::string_view section,
          std::string_view text) {
    if (findings == nullptr) return;
    if (findings->total[static_cast<std::size_t>(kind)]++ < findings->kept_per_kind)
        findings->kept.push_back({kind, line, std::string(section), std::string(text)});
}

void note_watched(IniFindings& findings, std::size_t line, std::string_view section, std::string_view text) {
    if (findings.watched_total++ < findings.kept_per_kind)
        findings.watched.push_back({IniFinding::Kind::duplicate_key, line, std::string(section), std::string(text)});
}

}  // namespace

TextEncoding encoding_of(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return TextEncoding::utf8_bom;
    if (bytes.starts_with("\xFF\xFE")) return TextEncoding::utf16_le;
    if (bytes.starts_with("\xFE\xFF")) return TextEncoding::utf16_be;
    return TextEncoding::utf8;
}

namespace {

// Whether `bytes` (an even count) read as UTF-16 give only what a text file holds: no NUL,
// no control character but tab, CR and LF, no surrogate out of its pair (one cut off at
// the end aside), no noncharacter U+FFFE or U+FFFF.
bool reads_as_utf16_text(std::string_view bytes, bool big_endian) {
    const std::size_t units = bytes.size() / 2;
    for (std::size_t k = 0; k < units; ++k) {
        const auto a = static_cast<unsigned char>(bytes[2 * k]);
        const auto b = static_cast<unsigned char>(bytes[2 * k + 1]);
        const unsigned u = big_endian ? (a << 8 | b) : (b << 8 | a);
        if (u < 0x20 && u != '\t' && u != '\r' && u != '\n') return false;
        if (u == 0xFFFE || u == 0xFFFF || (u >= 0xDC00 && u <= 0xDFFF)) return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (k + 1 == units) break;
            const auto c = static_cast<unsigned char>(bytes[2 * k + 2]);
            const auto d = static_cast<unsigned char>(bytes[2 * k + 3]);
            const unsigned low = big_endian ? (c << 8 | d) : (d << 8 | c);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            ++k;
        }
    }
    return true;
}

}  // namespace

TextEncoding utf16_look_of(std::string_view bytes) {
    const std::size_t pairs = std::min<std::size_t>(bytes.size(), 4096) / 2;
    if (encoding_of(bytes) != TextEncoding::utf8 || pairs < 2) return TextEncoding::utf8;
    std::size_t nul_at_even = 0, nul_at_odd = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        nul_at_even += bytes[2 * i] == '\0';
        nul_at_odd += bytes[2 * i + 1] == '\0';
    }
    // ASCII and Latin-1 put a NUL in the high byte: half of the pairs is enough, whatever
    // else they hold. Other scripts put none there, so a file in Russian or Chinese has
    // NULs only from its names, signs and line ends: fewer will do when every unit is text,
    // which UTF-8 read two bytes at a time almost never is. A character such as U+0100 puts
    // a NUL in the other half now and then.
    const std::string_view sample = bytes.substr(0, 2 * pairs);
    const auto looks = [&](std::size_t nuls, std::size_t others, bool big_endian) {
        if (16 * others > pairs) return false;
        return 2 * nuls >= pairs || (32 * nuls >= pairs && reads_as_utf16_text(sample, big_endian));
    };
    if (looks(nul_at_odd, nul_at_even, false)) return TextEncoding::utf16_le;
    if (looks(nul_at_even, nul_at_odd, true)) return TextEncoding::utf16_be;
    return TextEncoding::utf8;
}

std::optional<std::string_view> hidden_header_name(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size() && static_cast<unsigned char>(line[start]) >= 0x80) {
        std::size_t next = start;
        if (!shows_as_blank(next_code_point(line, next))) break;
        start = next;
    }
    if (start == 0) return std::nullopt;
    const std::string_view rest = trim(line.substr(start));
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

IniFile IniFile::parse(std::string bytes, IniFindings* findings) {
    IniFile ini;
    const std::size_t start = decode(bytes);
    ini.text_ = std::make_unique<const std::string>(std::move(bytes));
    ini.read_text(std::string_view(*ini.text_).substr(start), findings);
    return ini;
}

IniFile IniFile::parse_section(std::string bytes, std::string_view only_section) {
    IniFile ini;
    const std::size_t start = decode(bytes);
    ini.text_ = std::make_unique<const std::string>(std::move(bytes));
    ini.read_text(std::string_view(*ini.text_).substr(start), nullptr, only_section);
    return ini;
}

IniFile IniFile::parse_in_place(std::string_view bytes, IniFindings* findings) {
    switch (encoding_of(bytes)) {
        case TextEncoding::utf16_le:
        case TextEncoding::utf16_be: return parse(std::string(bytes), findings);  // decoded into a text of its own
        case TextEncoding::utf8_bom: bytes.remove_prefix(3); break;
        case TextEncoding::utf8: break;
    }
    IniFile ini;
    ini.read_text(bytes, findings);
    return ini;
}

void IniFile::read_text(std::string_view rest, IniFindings* findings, std::optional<std::string_view> only_section) {
    using Kind = IniFinding::Kind;
    IniFile& ini = *this;
    std::vector<std::size_t> first_entry;  // of each section: spans are made once entries_ stops growing
    std::string_view section;              // the section the lines belong to, as written
    bool in_section = false;               // after a header
    bool section_kept = false;             // ... of a name not seen before
    bool section_read = false;             // ... and one whose entries the caller reads
    bool watched = false;                  // ... and the one whose duplicate keys are kept apart
    std::size_t line_number = 0;
    while (!rest.empty()) {
        ++line_number;
        // Lines end at CR LF, LF or a lone CR.
        const std::size_t end = line_break(rest);
        std::string_view line = trim(rest.substr(0, end));
        if (end == std::string_view::npos) {
            rest = {};
        } else {
            const bool crlf = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n';
            rest.remove_prefix(end + (crlf ? 2 : 1));
        }
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
            section = line.substr(1, line.size() - 2);
            in_section = true;
            section_kept = ini.add_section(section);
            section_read = section_kept && (!only_section || equal_ignoring_ascii_case(section, *only_section));
            watched = section_kept && findings != nullptr && findings->watched_key != nullptr &&
                      equal_ignoring_ascii_case(section, findings->watched_section);
            if (section_kept) {
                first_entry.push_back(ini.entries_.size());
            } else {
                note(findings, Kind::duplicate_section, line_number, section, line);
            }
            continue;
        }
        if (only_section && !section_read) continue;  // nothing of it is kept, nothing told
        // Each line is told once, by what makes it most surprising.
        const bool bracket = line.front() == '[';
        const bool hidden = findings != nullptr && static_cast<unsigned char>(line.front()) >= 0x80 &&
                            hidden_header_name(line).has_value();
        const bool told = bracket || hidden || line.front() == '#';
        if (bracket) note(findings, Kind::not_a_header, line_number, section, line);
        if (hidden) note(findings, Kind::hidden_header, line_number, section, line);
        if (!in_section) {
            if (!bracket && !hidden) note(findings, Kind::before_first_section, line_number, section, line);
            continue;
        }
        if (line.front() == '#') note(findings, Kind::hash_line, line_number, section, line);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            if (!told) note(findings, Kind::no_equals, line_number, section, line);
            continue;
        }
        const std::string_view name = trim(line.substr(0, eq));
        if (name.empty()) {
            note(findings, Kind::empty_name, line_number, section, line);
            continue;
        }
        // A later section of a name is never looked into, so neither are its entries. A line
        // already told by its "[", "#" or hidden header is not told again as a duplicate.
        if (section_read && !ini.add_entry(first_entry, {name, trim(line.substr(eq + 1))}) && !told) {
            note(findings, Kind::duplicate_key, line_number, section, line);
            if (watched && findings->watched_key(name)) note_watched(*findings, line_number, section, line);
        }
    }
    for (std::size_t i = 0; i < ini.sections_.size(); ++i) {
        const std::size_t last = i + 1 < first_entry.size() ? first_entry[i + 1] : ini.entries_.size();
        ini.sections_[i].entries = std::span<const Entry>(ini.entries_).subspan(first_entry[i], last - first_entry[i]);
    }
}

bool IniFile::add_section(std::string_view name) {
    const std::uint64_t hash = hash_folded(name, 0);
    auto same = [&](std::size_t other) { return equal_ignoring_ascii_case(sections_[other].name, name); };
    if (!section_slots_.empty() && section_slots_[probe(section_slots_, hash, same)] != 0) return false;
    if (must_grow(section_slots_, sections_.size() + 1)) {
        grow(section_slots_);
        for (std::size_t s = 0; s < sections_.size(); ++s)
            section_slots_[probe(section_slots_, hash_folded(sections_[s].name, 0), no_other)] =
                static_cast<std::uint32_t>(s + 1);
    }
    sections_.push_back({name, {}});
    section_slots_[probe(section_slots_, hash, no_other)] = static_cast<std::uint32_t>(sections_.size());
    return true;
}

bool IniFile::add_entry(const std::vector<std::size_t>& first_entry, Entry entry) {
    const std::size_t section = sections_.size() - 1;
    const std::size_t first = first_entry[section];
    const std::uint64_t hash = hash_folded(entry.name, section_seed(section));
    auto same = [&](std::size_t other) { return other >= first && equal_ignoring_ascii_case(entries_[other].name, entry.name); };
    if (!entry_slots_.empty() && entry_slots_[probe(entry_slots_, hash, same)] != 0) return false;
    if (must_grow(entry_slots_, entries_.size() + 1)) {
        grow(entry_slots_);
        for (std::size_t s = 0, e = 0; e < entries_.size(); ++e) {
            while (s + 1 < first_entry.size() && first_entry[s + 1] <= e) ++s;
            entry_slots_[probe(entry_slots_, hash_folded(entries_[e].name, section_seed(s)), no_other)] =
                static_cast<std::uint32_t>(e + 1);
        }
    }
    entries_.push_back(entry);
    entry_slots_[probe(entry_slots_, hash, no_other)] = static_cast<std::uint32_t>(entries_.size());
    return true;
}

const IniFile::Section* IniFile::section(std::string_view name) const {
    if (section_slots_.empty()) return nullptr;
    const std::size_t slot = probe(section_slots_, hash_folded(name, 0),
                                   [&](std::size_t s) { return equal_ignoring_ascii_case(sections_[s].name, name); });
    return section_slots_[slot] == 0 ? nullptr : &sections_[section_slots_[slot] - 1];
}

std::optional<std::size_t> IniFile::entry_index(const Section& s, std::string_view name) const {
    if (entry_slots_.empty()) return std::nullopt;
    const auto section = static_cast<std::size_t>(&s - sections_.data());
    const auto first = static_cast<std::size_t>(s.entries.data() - entries_.data());
    const std::size_t slot = probe(entry_slots_, hash_folded(name, section_seed(section)), [&](std::size_t e) {
        return e >= first && e < first + s.entries.size() && equal_ignoring_ascii_case(entries_[e].name, name);
    });
    if (entry_slots_[slot] == 0) return std::nullopt;
    return entry_slots_[slot] - 1 - first;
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
