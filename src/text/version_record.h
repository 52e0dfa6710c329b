#pragma once
// The version record (VS_VERSIONINFO) of an executable's resources, read from its bytes one
// node at a time: the launcher finds its own name there, and the brand tool reads the
// record whole before it writes it again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qs {

// One node as it lies in the record. Each node is a 16-bit length (of the whole node), a
// value length, a type (1: text, its length in UTF-16 units; 0: bytes), a NUL-terminated
// UTF-16 key, then the value and the children, each on a 32-bit boundary from the record's
// start.
struct VersionRecordNode {
    std::uint16_t type = 1;
    std::string_view key;      // UTF-16 LE, without its NUL
    // Type 1: the text as VerQueryValueW reads it, UTF-16 LE up to its NUL inside the node,
    // whether the value length counts characters or bytes (some tools count bytes).
    std::string_view text;
    bool has_text = false;     // type 1 with a value, empty or not, as opposed to a block
    std::string_view bytes;    // type 0: the value
    std::size_t children = 0;  // where its first child may start, in the record
    std::size_t end = 0;       // where it ends, in the record
};

// The node at `at`, which must end by `end`; nothing when the bytes there are no node: a
// length that is too short or reaches past `end`, a key without its NUL, or a value of
// bytes that reaches past the node.
std::optional<VersionRecordNode> version_record_node(std::string_view record, std::size_t at, std::size_t end);

// Where the next child starts after one that starts at `at`.
std::size_t next_version_record_child(std::string_view record, std::size_t at);

// Whether a node's UTF-16 key is `name`, an ASCII name such as "ProductName".
bool version_key_is(std::string_view key, std::string_view name);

}  // namespace qs
