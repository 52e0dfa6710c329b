#include "text/resource_records.h"

#include <cstdint>

#include "text/pe_headers.h"
#include "text/utf8_text.h"

namespace qs {
namespace {

std::uint16_t word_at(std::string_view bytes, std::size_t at) { return le16_at(bytes, at); }

constexpr std::size_t align4(std::size_t at) { return (at + 3) & ~std::size_t{3}; }

// Each node: 16-bit length (of the whole node), value length, type (1: text, counted in
// UTF-16 units; 0: bytes), a NUL-terminated UTF-16 key, then the value and the children,
// each starting on a 32-bit boundary from the record's start.
std::string find_string(std::string_view record, std::size_t at, std::size_t end, std::string_view key, int depth) {
    while (depth < 8 && at + 6 <= end) {
        const std::size_t length = word_at(record, at);
        const std::size_t value_length = word_at(record, at + 2);
        const std::uint16_t type = word_at(record, at + 4);
        if (length < 6 || length > end - at) return {};
        const std::size_t node_end = at + length;
        std::size_t p = at + 6;
        std::size_t k = 0;
        bool same = true;
        for (; p + 2 <= node_end && word_at(record, p) != 0; p += 2, ++k)
            same = same && k < key.size() && word_at(record, p) == static_cast<unsigned char>(key[k]);
        same = same && k == key.size();
        const std::size_t value = align4(p + 2);
        const std::size_t value_bytes = type == 1 ? value_length * 2 : value_length;
        if (same && type == 1 && value <= node_end) {
            if (value_length == 0) return {};
            // As VerQueryValueW reads it: the text up to its NUL inside the node, whatever
            // the length says, since some tools count bytes where characters are meant.
            std::size_t units = 0;
            while (value + 2 * units + 2 <= node_end && word_at(record, value + 2 * units) != 0) ++units;
            return utf8_of_utf16_bytes(record.substr(value, 2 * units));
        }
        const std::size_t children = align4(value + value_bytes);
        if (children < node_end) {
            std::string found = find_string(record, children, node_end, key, depth + 1);
            if (!found.empty()) return found;
        }
        at = align4(node_end);
    }
    return {};
}

}  // namespace

std::string version_record_string(std::string_view record, std::string_view key) {
    return find_string(record, 0, record.size() & ~std::size_t{1}, key, 0);
}

std::string string_table_entry(std::string_view block, std::size_t index) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < 16 && at + 2 <= block.size(); ++i) {
        const std::size_t units = word_at(block, at);
        if (units * 2 > block.size() - at - 2) return {};
        if (i == index) {
            // `rc /n` counts a terminating NUL into the entry; nobody means it as text.
            std::size_t kept = units;
            while (kept > 0 && word_at(block, at + 2 * kept) == 0) --kept;
            return utf8_of_utf16_bytes(block.substr(at + 2, 2 * kept));
        }
        at += 2 + units * 2;
    }
    return {};
}

}  // namespace qs
