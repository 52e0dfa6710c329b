#include "branding/pe_checksum.h"

#include "text/pe_headers.h"

namespace qs {

std::optional<std::size_t> pe_checksum_offset(std::string_view image) {
    // The field lies 64 bytes into the optional header, for 32-bit and 64-bit images alike.
    const std::optional<std::size_t> optional = pe_optional_header(image, 64 + 4);
    if (!optional) return std::nullopt;
    return *optional + 64;
}

std::uint32_t pe_checksum(std::string_view image, std::size_t checksum_at) {
    std::uint64_t sum = 0;
    for (std::size_t at = 0; at < image.size(); at += 2) {
        if (at >= checksum_at && at < checksum_at + 4) continue;
        const std::uint32_t low = static_cast<unsigned char>(image[at]);
        const std::uint32_t high = at + 1 < image.size() ? static_cast<unsigned char>(image[at + 1]) : 0;
        sum += low | high << 8;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint32_t>(sum + image.size());
}

}  // namespace qs
