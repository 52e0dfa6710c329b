#include "text/version_record.h"

#include <algorithm>

#include "text/pe_headers.h"

namespace qs {
namespace {

constexpr std::size_t align4(std::size_t at) { return (at + 3) & ~std::size_t{3}; }

// Bytes [from, to) of the record, which the caller has checked to lie within it.
std::string_view piece(std::string_view record, std::size_t from, std::size_t to) {
    return {record.data() + from, to - from};
}

}  // namespace

std::optional<VersionRecordNode> version_record_node(std::string_view record, std::size_t at, std::size_t end) {
    if (at + 6 > end) return std::nullopt;
    const std::size_t length = le16_at(record, at);
    const std::size_t value_length = le16_at(record, at + 2);
    if (length < 6 || length > end - at) return std::nullopt;
    VersionRecordNode node;
    node.type = le16_at(record, at + 4);
    node.end = at + length;
    std::size_t p = at + 6;
    while (p + 2 <= node.end && le16_at(record, p) != 0) p += 2;
    if (p + 2 > node.end) return std::nullopt;
    node.key = piece(record, at + 6, p);
    const std::size_t value = align4(p + 2);
    node.children = value;
    if (node.type == 1) {
        node.has_text = value_length > 0;
        if (value_length > 0 && value < node.end) {
            std::size_t q = value;
            while (q + 2 <= node.end && le16_at(record, q) != 0) q += 2;
            node.text = piece(record, value, q);
            // A length counting bytes would reach past the text: the children start after its NUL.
            node.children = std::min(node.end, value + 2 * value_length);
            if (q + 2 <= node.end) node.children = std::max(node.children, q + 2);
        }
    } else {
        if (value_length > node.end - std::min(node.end, value)) return std::nullopt;
        node.bytes = piece(record, value, value + value_length);
        node.children = value + value_length;
    }
    node.children = align4(node.children);
    return node;
}

std::size_t next_version_record_child(std::string_view record, std::size_t at) {
    return align4(at + le16_at(record, at));
}

bool version_key_is(std::string_view key, std::string_view name) {
    if (key.size() != 2 * name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (le16_at(key, 2 * i) != static_cast<unsigned char>(name[i])) return false;
    return true;
}

}  // namespace qs
