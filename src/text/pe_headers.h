#pragma once
// The little of a Windows executable's headers that more than one reader needs: its
// little-endian numbers and where its optional header starts. Pure, for any bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qs {

// The 16- and 32-bit little-endian numbers at `at`; the caller has checked that they lie in `bytes`.
inline std::uint16_t le16_at(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}
inline std::uint32_t le32_at(std::string_view bytes, std::size_t at) {
    return le16_at(bytes, at) | static_cast<std::uint32_t>(le16_at(bytes, at + 2)) << 16;
}

// Where the optional header starts: after "MZ", the offset at 0x3C, the "PE\0\0" signature
// there and the 20-byte file header; nothing when that is not so, or when fewer than
// `needed` bytes of the optional header are in `image`.
std::optional<std::size_t> pe_optional_header(std::string_view image, std::size_t needed);

}  // namespace qs
