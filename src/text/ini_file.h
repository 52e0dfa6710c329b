#pragma once
// An INI file read once into memory. Sections and entries keep file order; a look-up
// finds the first match under ASCII case folding, so later duplicates are not kept.
// The rules of a single line are in text/ini_lines.h.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/ini_lines.h"

namespace qs {

enum class TextEncoding { utf8, utf8_bom, utf16_le, utf16_be };

// How parse decodes `bytes`: by its byte-order mark, UTF-8 without one.
TextEncoding encoding_of(std::string_view bytes);

// For bytes without a byte-order mark: utf16_le or utf16_be when they look like UTF-16, else
// utf8. In their first 4 KiB: NUL in almost none of the even (or odd) bytes, and in at least
// half of the others, or in at least 1/32 of them when every unit is a character of text.
// Only for telling a person: parse still reads them as UTF-8.
TextEncoding utf16_look_of(std::string_view bytes);

// A line the reader forgives without a word; told only to a caller that asks for them. Its
// texts are views into the IniFile's text: a finding lives no longer than its IniFile.
struct IniFinding {
    enum class Kind {
        before_first_section,  // any line before the first section header: ignored
        duplicate_section,     // a later section of a name already seen: hidden by the first
        duplicate_key,         // a later entry of a name already in its section: never found
        no_equals,             // a line in a section without "=": ignored
        hash_line,             // starts with "#", which starts no comment here
        empty_name,            // "=value": an entry that can never be found
        not_a_header,          // starts with "[" but does not end with "]": no section starts
        hidden_header,         // a header but for marks that show as nothing before its "[": no section starts
    };
    static constexpr std::size_t kinds = static_cast<std::size_t>(Kind::hidden_header) + 1;
    Kind kind;
    std::size_t line;          // 1-based, counted in the decoded text
    std::string_view section;  // the section it belongs to, as written; empty before the first
    std::string_view text;     // the line, trimmed
};

// The findings of one parse. Past `kept_per_kind` of a kind they are only counted, so that
// a file of a million junk lines costs a count, not a million copies of them.
struct IniFindings {
    std::size_t kept_per_kind = std::numeric_limits<std::size_t>::max();
    std::vector<IniFinding> kept;                 // file order
    std::array<std::size_t, IniFinding::kinds> total{};  // of each kind, kept or not

    std::size_t total_of(IniFinding::Kind kind) const { return total[static_cast<std::size_t>(kind)]; }

    // Later duplicates of the keys of one section that `watched_key` accepts, kept apart up
    // to `kept_per_kind` and counted past it, so that those of other sections never crowd
    // them out. They are told among the duplicate keys too.
    std::string_view watched_section;
    bool (*watched_key)(std::string_view name) = nullptr;
    std::vector<IniFinding> watched;  // file order
    std::size_t watched_total = 0;
};

class IniFile {
public:
    // A section or an entry that is kept costs a slot of a hash table, and a section four
    // bytes more: the index holds where each stands in the text, which the IniFile owns, and
    // names and values are found there when asked for. A later section or entry of a name
    // already seen is never found, so it is not kept: a file of repeated lines costs its
    // text alone.
    struct Entry {
        std::string_view name;
        std::string_view value;  // as written, quotes included
    };
    // A kept section: the first of its name, counted in file order from 0.
    using Section = std::size_t;

    // The entries of one section that a look-up finds, in file order.
    class Entries {
    public:
        std::optional<Entry> next();

    private:
        friend class IniFile;
        Entries(const IniFile& ini, Section s, std::string_view lines) : ini_(&ini), section_(s), rest_(lines) {}
        const IniFile* ini_;
        Section section_;
        std::string_view rest_;
    };

    // Decodes a UTF-8 or UTF-16 byte-order mark; bytes without one are taken as UTF-8.
    // Takes the bytes over: UTF-8 text is kept as it came, without a copy.
    // With `findings`, also tells the lines it forgives, in file order, each line once under
    // the reason that explains it best; a repeated key inside a repeated section is not told
    // apart from its section.
    // Of a text of 4 GiB or more only the first 4 GiB - 2 bytes are read: read_config_bytes
    // refuses such a file.
    static IniFile parse(std::string bytes, IniFindings* findings = nullptr);
    // The same, for a caller that keeps the bytes anyway: UTF-8 is read where it lies, with
    // no copy, and `bytes` must then outlive the IniFile.
    static IniFile parse_in_place(std::string_view bytes, IniFindings* findings = nullptr);
    // For a caller that reads one section only: the entries of every other section are
    // passed over, neither indexed nor kept, so that a long section it never reads costs
    // only the scan of its lines. Other sections are still found, with no entries.
    static IniFile parse_section(std::string bytes, std::string_view only_section);

    IniFile(IniFile&&) = default;
    IniFile& operator=(IniFile&&) = default;

    // The value of the first matching entry, one pair of enclosing quotes removed;
    // empty when the section or the entry is not there. A found empty value is "".
    std::optional<std::string> find(std::string_view section, std::string_view name) const;

    std::string read_string(std::string_view section, std::string_view name,
                            std::string_view fallback) const;
    // The text read with an empty default, converted by the integer grammar; any failure gives `fallback`.
    std::int32_t read_integer(std::string_view section, std::string_view name,
                              std::int32_t fallback) const;

    // The sections kept: 0 to section_count() - 1, in file order.
    std::size_t section_count() const { return headers_.size(); }
    std::string_view section_name(Section s) const;
    // The first section of that name (case folded).
    std::optional<Section> section(std::string_view name) const;
    // The first entry of that name within `s` (case folded).
    std::optional<Entry> entry(Section s, std::string_view name) const;
    // Whether `e`, an entry of `s`, is the one a look-up of its name finds.
    bool is_found(Section s, const Entry& e) const;
    Entries entries(Section s) const;

    // An open-addressing hash table of positions or numbers + 1 (0 is a free slot), a power
    // of two in size and at most three quarters full.
    struct Slots {
        std::vector<std::uint32_t> slots;
        std::size_t count = 0;
        unsigned value_bits = 32;  // of each slot's, the bits that hold its value
    };

private:
    IniFile() = default;
    static IniFile parse_owned(std::string bytes, IniFindings* findings, std::optional<std::string_view> only_section);
    void read_text(std::string_view text, IniFindings* findings, std::optional<std::string_view> only_section);

    std::uint32_t at(std::string_view within_text) const;
    // The line that starts at `at`, as the reader classifies it, and the names of the two kinds held.
    IniLine line_at(std::uint32_t at) const;
    std::string_view section_name_at(std::uint32_t header) const;
    std::string_view entry_name_at(std::uint32_t line) const;
    // Where the line of the entry a look-up of `name` in `s` finds starts, + 1; 0 for none.
    std::uint32_t found_line(Section s, std::string_view name) const;
    // Where the lines of section `s` end: where the next kept section's header starts.
    std::uint32_t section_end(Section s) const;
    Section section_of(std::uint32_t line) const;
    std::size_t find_section_slot(std::string_view name, std::uint64_t hash) const;
    std::size_t find_entry_slot(Section s, std::string_view name, std::uint64_t hash) const;
    // The hash of a section held, and of an entry held, by the number or position a slot holds.
    std::uint64_t section_hash(std::size_t s) const;
    std::uint64_t entry_hash(std::size_t line) const;
    // Puts `value` into `t`, which grows first to stay at most three quarters full; `hash_of`
    // gives the hash of a value already held.
    void insert(Slots& t, std::uint64_t hash, std::uint32_t value, std::uint64_t (IniFile::*hash_of)(std::size_t) const);
    // Each adds a name not seen before and gives true, or gives false for one already seen.
    bool add_section(std::string_view header_line, std::string_view name);
    bool add_entry(std::string_view line, std::string_view name);

    // Held apart so that moving the IniFile never moves the bytes the views point into;
    // null when they are the caller's.
    std::unique_ptr<const std::string> owned_;
    std::string_view text_;
    std::vector<std::uint32_t> headers_;  // where each kept section's header line starts, in file order
    Slots sections_;                      // section numbers
    Slots entries_;                       // where each kept entry's line starts
    // Which sections had their entries indexed: all, or the one asked for (none when absent).
    bool all_read_ = true;
    std::optional<Section> read_;
    // Whether a read section held a later entry of a name it already had; without one, every
    // entry line of a read section is one that a look-up finds.
    bool repeats_ = false;
};

}  // namespace qs
