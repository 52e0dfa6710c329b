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
    static IniFile parse(std::string_view bytes);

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
