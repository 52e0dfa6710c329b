#include "launcher/trust_facts.h"

namespace qs {
namespace {

std::uint32_t dword_at(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    return v;
}

}  // namespace

bool may_hold_signature(std::string_view headers) {
    if (headers.size() < 0x40 || headers.substr(0, 2) != "MZ") return true;
    const std::size_t pe = dword_at(headers, 0x3C);
    if (pe > headers.size() || headers.size() - pe < 24 + 2 || headers.substr(pe, 4) != std::string_view("PE\0\0", 4))
        return true;
    const std::size_t optional = pe + 24;
    const std::uint32_t magic = dword_at(headers, optional - 2) >> 16;  // its first word
    // The count of data directories and the directories, by the optional header's kind.
    const std::size_t count_at = magic == 0x20B ? optional + 108 : magic == 0x10B ? optional + 92 : 0;
    if (count_at == 0 || headers.size() < count_at + 4 + 5 * 8) return true;
    if (dword_at(headers, count_at) <= 4) return false;  // no security directory at all
    return dword_at(headers, count_at + 4 + 4 * 8 + 4) != 0;  // its size
}

}  // namespace qs
