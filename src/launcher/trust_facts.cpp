#include "launcher/trust_facts.h"

#include "text/pe_headers.h"

namespace qs {

bool may_hold_signature(std::string_view headers) {
    const std::optional<std::size_t> optional = pe_optional_header(headers, 2);
    if (!optional) return true;
    // The count of data directories and the directories, by the optional header's kind.
    const std::uint16_t magic = le16_at(headers, *optional);
    const std::size_t count_at = magic == 0x20B ? *optional + 108 : magic == 0x10B ? *optional + 92 : 0;
    if (count_at == 0 || headers.size() < count_at + 4 + 5 * 8) return true;
    if (le32_at(headers, count_at) <= 4) return false;  // no security directory at all
    return le32_at(headers, count_at + 4 + 4 * 8 + 4) != 0;  // its size
}

}  // namespace qs
