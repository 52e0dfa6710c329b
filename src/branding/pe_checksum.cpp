#include "branding/pe_checksum.h"

namespace qs {
namespace {

std::uint32_t dword_at(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
}

}  // namespace

std::optional<std::size_t> pe_checksum_offset(std::string_view image) {
    if (image.size() < 0x40 || image.substr(0, 2) != "MZ") return std::nullopt;
    const std::size_t pe = dword_at(image, 0x3C);
    // The field lies 64 bytes into the optional header, for 32-bit and 64-bit images alike.
    if (pe > image.size() || image.size() - pe < 24 + 68 || image.substr(pe, 4) != std::string_view("PE\0\0", 4))
        return std::nullopt;
    return pe + 24 + 64;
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
