#include "text/ini_file.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "text/ascii_text.h"
#include "text/integer_text.h"
#include "text/utf8_text.h"

namespace qs {
namespace {

// FNV-1a of the folded bytes, started from `seed` so that one table can hold the entries
// of every section.
std::uint64_t hash_folded(std::string_view s, std::uint64_t seed) {
    std::uint64_t h = 14695981039346656037ull ^ seed;
    for (const char c : s) h = (h ^ static_cast<unsigned char>(ascii_lower(c))) * 1099511628211ull;
    return h ^ (h >> 29);
}

std::uint64_t section_seed(std::size_t section) { return (section + 1) * 0x9E3779B97F4A7C15ull; }

// A slot holds a value (1 or more) in its low `value_bits` bits and, above them, as many
// bits of the value's hash as are left, so that most other values are ruled out before
// their name is looked at in the text.
std::uint32_t value_mask(const IniFile::Slots& t) {
    return t.value_bits >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << t.value_bits) - 1;
}

std::uint32_t tagged(const IniFile::Slots& t, std::uint64_t hash, std::uint32_t value) {
    if (t.value_bits >= 32) return value;
    return (static_cast<std::uint32_t>(hash >> 32) >> t.value_bits << t.value_bits) | value;
}

// The slot `hash` leads to that is free or whose value `same` accepts; `t` is not empty.
template <typename Same>
std::size_t probe(const IniFile::Slots& t, std::uint64_t hash, Same same) {
    const std::size_t mask = t.slots.size() - 1;
    const std::uint32_t values = value_mask(t), tag = tagged(t, hash, 0);
    std::size_t i = static_cast<std::size_t>(hash) & mask;
    for (;; i = (i + 1) & mask) {
        const std::uint32_t v = t.slots[i];
        if (v == 0 || ((v & ~values) == tag && same((v & values) - 1))) return i;
    }
}

bool no_other(std::size_t) { return false; }

// The value in the slot `probe` found, or 0 for a free one.
std::uint32_t value_in(const IniFile::Slots& t, std::size_t slot) { return t.slots[slot] & value_mask(t); }

// UTF-16 bytes (after their byte-order mark) as UTF-8; nothing for bytes in UTF-8.
std::optional<std::string> decoded_utf16(std::string_view bytes) {
    const TextEncoding encoding = encoding_of(bytes);
    if (encoding != TextEncoding::utf16_le && encoding != TextEncoding::utf16_be) return std::nullopt;
    return utf8_of_utf16_bytes(bytes.substr(2), encoding == TextEncoding::utf16_be);
}

// The text as UTF-8, and where it starts in it (after a UTF-8 byte-order mark).
std::size_t decode(std::string& bytes) {
    if (std::optional<std::string> text = decoded_utf16(bytes)) {
        bytes = std::move(*text);  // a second mark after the first is text, which the reader tells
        return 0;
    }
    return encoding_of(bytes) == TextEncoding::utf8_bom ? 3 : 0;
}

// Tells the lines a parse forgives, each once, by what makes it most surprising; with no
// findings asked for, it tells nothing and costs nothing.
class FindingsRecorder {
public:
    using Kind = IniFinding::Kind;
    explicit FindingsRecorder(IniFindings* findings) : findings_(findings) {}

    // Whether the duplicate keys of this section are kept apart.
    bool watches(std::string_view section) const {
        return findings_ != nullptr && findings_->watched_key != nullptr &&
               equal_ignoring_ascii_case(section, findings_->watched_section);
    }

    // What the line's own look tells, for a line that is no header; gives whether it told
    // something, so that the line is not told again as a duplicate key.
    bool look(std::size_t line_number, std::string_view section, bool in_section, std::string_view line,
              const IniLine& what) {
        if (findings_ == nullptr) return false;
        const bool bracket = line.front() == '[';
        const bool hidden = static_cast<unsigned char>(line.front()) >= 0x80 && hidden_header_name(line).has_value();
        const bool hash = line.front() == '#';
        if (bracket) note(Kind::not_a_header, line_number, section, line);
        if (hidden) note(Kind::hidden_header, line_number, section, line);
        if (!in_section) {
            if (!bracket && !hidden) note(Kind::before_first_section, line_number, section, line);
            return true;
        }
        if (hash) note(Kind::hash_line, line_number, section, line);
        if (what.kind == IniLine::Kind::other && !bracket && !hidden && !hash)
            note(Kind::no_equals, line_number, section, line);
        if (what.kind == IniLine::Kind::entry && what.name.empty()) note(Kind::empty_name, line_number, section, line);
        return bracket || hidden || hash;
    }

    void duplicate_section(std::size_t line_number, std::string_view section, std::string_view line) {
        note(Kind::duplicate_section, line_number, section, line);
    }

    void duplicate_key(std::size_t line_number, std::string_view section, bool watched, std::string_view line,
                       std::string_view name) {
        note(Kind::duplicate_key, line_number, section, line);
        if (!watched || !findings_->watched_key(name)) return;
        if (findings_->watched_total++ < findings_->kept_per_kind)
            findings_->watched.push_back({Kind::duplicate_key, line_number, section, line});
    }

private:
    void note(Kind kind, std::size_t line_number, std::string_view section, std::string_view line) {
        if (findings_ == nullptr) return;
        if (findings_->total[static_cast<std::size_t>(kind)]++ < findings_->kept_per_kind)
            findings_->kept.push_back({kind, line_number, section, line});
    }

    IniFindings* findings_;
};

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

IniFile IniFile::parse_owned(std::string bytes, IniFindings* findings, std::optional<std::string_view> only_section) {
    IniFile ini;
    const std::size_t start = decode(bytes);
    ini.owned_ = std::make_unique<const std::string>(std::move(bytes));
    ini.read_text(std::string_view(*ini.owned_).substr(start), findings, only_section);
    return ini;
}

IniFile IniFile::parse(std::string bytes, IniFindings* findings) { return parse_owned(std::move(bytes), findings, {}); }

IniFile IniFile::parse_section(std::string bytes, std::string_view only_section) {
    return parse_owned(std::move(bytes), nullptr, only_section);
}

IniFile IniFile::parse_in_place(std::string_view bytes, IniFindings* findings) {
    IniFile ini;
    if (std::optional<std::string> text = decoded_utf16(bytes)) {
        // Decoded straight from the caller's bytes, into a text of its own.
        ini.owned_ = std::make_unique<const std::string>(std::move(*text));
        bytes = *ini.owned_;
    } else if (encoding_of(bytes) == TextEncoding::utf8_bom) {
        bytes.remove_prefix(3);
    }
    ini.read_text(bytes, findings, {});
    return ini;
}

// The one pass: each line split off, classified, indexed when it is a first of its name,
// and shown to the recorder.
void IniFile::read_text(std::string_view text, IniFindings* findings, std::optional<std::string_view> only_section) {
    // Positions are held in 32 bits: the file's reader refuses a larger file, and what a
    // caller gives past that is not read.
    text = text.substr(0, std::numeric_limits<std::uint32_t>::max() - 1);
    text_ = text;
    all_read_ = !only_section;
    sections_.value_bits = entries_.value_bits = static_cast<unsigned>(std::bit_width(text.size() + 1));
    FindingsRecorder tell(findings);
    std::string_view rest = text;
    std::string_view section;   // the section the lines belong to, as written
    bool in_section = false;    // after a header
    bool section_read = false;  // ... of a name not seen before, whose entries the caller reads
    bool watched = false;       // ... and the one whose duplicate keys are kept apart
    for (std::size_t line_number = 1; !rest.empty(); ++line_number) {
        const std::string_view line = take_ini_line(rest);
        const IniLine what = classify_ini_line(line);
        if (what.kind == IniLine::Kind::skipped) continue;
        if (what.kind == IniLine::Kind::header) {
            section = what.name;
            in_section = true;
            const bool kept = add_section(line, what.name);
            section_read = kept && (!only_section || equal_ignoring_ascii_case(section, *only_section));
            if (section_read && only_section) read_ = headers_.size() - 1;
            watched = kept && tell.watches(section);
            if (!kept) tell.duplicate_section(line_number, section, line);
            continue;
        }
        if (only_section && !section_read) continue;  // nothing of it is kept, nothing told
        const bool told = tell.look(line_number, section, in_section, line, what);
        if (!in_section || what.kind != IniLine::Kind::entry || what.name.empty()) continue;
        // A later section of a name is never looked into, so neither are its entries.
        if (!section_read || add_entry(line, what.name)) continue;
        repeats_ = true;
        if (!told) tell.duplicate_key(line_number, section, watched, line, what.name);
    }
}

std::uint32_t IniFile::at(std::string_view within_text) const {
    return static_cast<std::uint32_t>(within_text.data() - text_.data());
}

IniLine IniFile::line_at(std::uint32_t at) const {
    std::string_view rest = text_.substr(at);
    return classify_ini_line(take_ini_line(rest));
}

std::string_view IniFile::section_name_at(std::uint32_t header) const { return line_at(header).name; }

std::string_view IniFile::entry_name_at(std::uint32_t line) const {
    // The reader's name of an entry, found without reading the rest of its line: every probe
    // and every growth of the table asks for it. The line holds its "=".
    const std::string_view rest = text_.substr(line);
    return trim_ini_blanks(rest.substr(0, rest.find('=')));
}

std::uint32_t IniFile::section_end(Section s) const {
    return s + 1 < headers_.size() ? headers_[s + 1] : static_cast<std::uint32_t>(text_.size());
}

IniFile::Section IniFile::section_of(std::uint32_t line) const {
    return static_cast<Section>(std::upper_bound(headers_.begin(), headers_.end(), line) - headers_.begin()) - 1;
}

std::size_t IniFile::find_section_slot(std::string_view name, std::uint64_t hash) const {
    return probe(sections_, hash,
                 [&](std::size_t s) { return equal_ignoring_ascii_case(section_name_at(headers_[s]), name); });
}

std::size_t IniFile::find_entry_slot(Section s, std::string_view name, std::uint64_t hash) const {
    const std::uint32_t first = headers_[s], end = section_end(s);
    return probe(entries_, hash, [&](std::size_t line) {
        return line > first && line < end && equal_ignoring_ascii_case(entry_name_at(static_cast<std::uint32_t>(line)), name);
    });
}

void IniFile::insert(Slots& t, std::uint64_t hash, std::uint32_t value,
                     std::uint64_t (IniFile::*hash_of)(std::size_t) const) {
    if (4 * (t.count + 1) > 3 * t.slots.size()) {
        const std::vector<std::uint32_t> old = std::move(t.slots);
        t.slots = std::vector<std::uint32_t>(old.empty() ? 8 : 2 * old.size());
        for (const std::uint32_t v : old)
            if (v != 0) t.slots[probe(t, (this->*hash_of)((v & value_mask(t)) - 1), no_other)] = v;
    }
    t.slots[probe(t, hash, no_other)] = tagged(t, hash, value);
    ++t.count;
}

std::uint64_t IniFile::section_hash(std::size_t s) const { return hash_folded(section_name_at(headers_[s]), 0); }

std::uint64_t IniFile::entry_hash(std::size_t line) const {
    const auto l = static_cast<std::uint32_t>(line);
    return hash_folded(entry_name_at(l), section_seed(section_of(l)));
}

bool IniFile::add_section(std::string_view header_line, std::string_view name) {
    const std::uint64_t hash = hash_folded(name, 0);
    if (!sections_.slots.empty() && value_in(sections_, find_section_slot(name, hash)) != 0) return false;
    headers_.push_back(at(header_line));
    insert(sections_, hash, static_cast<std::uint32_t>(headers_.size()), &IniFile::section_hash);
    return true;
}

bool IniFile::add_entry(std::string_view line, std::string_view name) {
    const Section s = headers_.size() - 1;
    const std::uint64_t hash = hash_folded(name, section_seed(s));
    if (!entries_.slots.empty() && value_in(entries_, find_entry_slot(s, name, hash)) != 0) return false;
    insert(entries_, hash, at(line) + 1, &IniFile::entry_hash);
    return true;
}

std::string_view IniFile::section_name(Section s) const { return section_name_at(headers_[s]); }

std::optional<IniFile::Section> IniFile::section(std::string_view name) const {
    if (sections_.slots.empty()) return std::nullopt;
    const std::uint32_t v = value_in(sections_, find_section_slot(name, hash_folded(name, 0)));
    if (v == 0) return std::nullopt;
    return v - 1;
}

std::uint32_t IniFile::found_line(Section s, std::string_view name) const {
    if (entries_.slots.empty()) return 0;
    return value_in(entries_, find_entry_slot(s, name, hash_folded(name, section_seed(s))));
}

std::optional<IniFile::Entry> IniFile::entry(Section s, std::string_view name) const {
    const std::uint32_t v = found_line(s, name);
    if (v == 0) return std::nullopt;
    const IniLine line = line_at(v - 1);
    return Entry{line.name, line.value};
}

bool IniFile::is_found(Section s, const Entry& e) const {
    const std::uint32_t v = found_line(s, e.name);
    return v != 0 && text_.data() + (v - 1) == e.name.data();  // the entry's line starts with its name
}

IniFile::Entries IniFile::entries(Section s) const {
    if (!all_read_ && read_ != s) return Entries(*this, s, {});  // its entries were passed over
    std::string_view rest = text_.substr(headers_[s]);
    take_ini_line(rest);  // the header
    return Entries(*this, s, rest);
}

std::optional<IniFile::Entry> IniFile::Entries::next() {
    while (!rest_.empty()) {
        const IniLine line = classify_ini_line(take_ini_line(rest_));
        if (line.kind == IniLine::Kind::header) break;
        if (line.kind != IniLine::Kind::entry || line.name.empty()) continue;
        const Entry e{line.name, line.value};
        if (!ini_->repeats_ || ini_->is_found(section_, e)) return e;
    }
    rest_ = {};
    return std::nullopt;
}

std::optional<std::string> IniFile::find(std::string_view section_name, std::string_view name) const {
    const std::optional<Section> s = section(section_name);
    if (!s) return std::nullopt;
    const std::optional<Entry> e = entry(*s, name);
    if (!e) return std::nullopt;
    return std::string(unquote(e->value));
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
