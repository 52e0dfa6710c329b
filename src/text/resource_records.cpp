#include "text/resource_records.h"

#include <cstdint>

#include "text/pe_headers.h"
#include "text/utf8_text.h"
#include "text/version_record.h"

namespace qs {
namespace {

// The first text value named `key` among the children of a node: [first, end) of the
// record. A part that is no node ends the search there.
std::string find_string(std::string_view record, std::size_t first, std::size_t end, std::string_view key, int depth) {
    for (std::size_t at = first; depth < 8 && at + 6 <= end; at = next_version_record_child(record, at)) {
        const std::optional<VersionRecordNode> node = version_record_node(record, at, end);
        if (!node) return {};
        if (node->type == 1 && version_key_is(node->key, key)) return utf8_of_utf16_bytes(node->text);
        std::string found = find_string(record, node->children, node->end, key, depth + 1);
        if (!found.empty()) return found;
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
        const std::size_t units = le16_at(block, at);
        if (units * 2 > block.size() - at - 2) return {};
        if (i == index) {
            // `rc /n` counts a terminating NUL into the entry; nobody means it as text.
            std::size_t kept = units;
            while (kept > 0 && le16_at(block, at + 2 * kept) == 0) --kept;
            return utf8_of_utf16_bytes(block.substr(at + 2, 2 * kept));
        }
        at += 2 + units * 2;
    }
    return {};
}

}  // namespace qs
