#pragma once
// An INI file read once into memory. Sections and entries keep file order and
// duplicates; a look-up finds the first match under ASCII case folding.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qs {

enum class TextEncoding { utf8, utf8_bom, utf16_le, utf16_be };

// How parse decodes `bytes`: by its byte-order mark, UTF-8 without one.
TextEncoding encoding_of(std::string_view bytes);

// A line the reader forgives without a word; told only to a caller that asks for them.
struct IniFinding {
    enum class Kind {
        before_first_section,  // any line before the first section header: ignored
        duplicate_section,     // a later section of a name already seen: hidden by the first
        duplicate_key,         // a later entry of a name already in its section: never found
        no_equals,             // a line in a section without "=": ignored
        hash_line,             // starts with "#", which starts no comment here
        empty_name,            // "=value": an entry that can never be found
    };
    Kind kind;
    std::size_t line;     // 1-based, counted in the decoded text
    std::string section;  // the section it belongs to, as written; empty before the first
    std::string text;     // the line, trimmed
};

class IniFile {
public:
    struct Entry {
        std::string name;
        std::string value;  // as written, quotes included
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    // Decodes a UTF-8 or UTF-16 byte-order mark; bytes without one are taken as UTF-8.
    // With `findings`, also lists every line it forgives, in file order, from the same pass.
    static IniFile parse(std::string_view bytes, std::vector<IniFinding>* findings = nullptr);

    // The value of the first matching entry, one pair of enclosing quotes removed;
    // empty when the section or the entry is not there. A found empty value is "".
    std::optional<std::string> find(std::string_view section, std::string_view name) const;

    std::string read_string(std::string_view section, std::string_view name,
                            std::string_view fallback) const;
    // The text read with an empty default, converted by the integer grammar; any failure gives `fallback`.
    std::int32_t read_integer(std::string_view section, std::string_view name,
                              std::int32_t fallback) const;

    // The first section of that name, or null.
    const Section* section(std::string_view name) const;
    // Index of the first entry of that name within `s` (case folded), or empty.
    std::optional<std::size_t> entry_index(const Section& s, std::string_view name) const;

private:
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> section_index_;                     // folded name -> first
    std::vector<std::unordered_map<std::string, std::size_t>> entry_index_;          // per section
};

// Removes one pair of matching enclosing quotes (" or ') from a value of two or more characters.
std::string_view unquote(std::string_view value);

}  // namespace qs
