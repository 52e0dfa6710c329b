#include "platform/folder_claim_names.h"

#include <algorithm>

namespace qs {
namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

// FNV-1a over the UTF-16 units: two folders meeting in 64 bits is not a real risk.
std::u16string hash_text(std::u16string_view key) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char16_t unit : key) {
        for (const std::uint64_t byte : {static_cast<std::uint64_t>(unit & 0xFF), static_cast<std::uint64_t>(unit >> 8)}) {
            hash = (hash ^ byte) * 0x100000001b3u;
        }
    }
    std::u16string text(16, u'0');
    for (std::size_t i = 16; i-- > 0; hash >>= 4) text[i] = kHexDigits[hash & 0xF];
    return text;
}

}  // namespace

FolderClaimNames folder_claim_names(std::u16string_view program, std::u16string_view folder_key) {
    const std::u16string base = u"Local\\" + std::u16string(program);
    const std::u16string longest_suffix = u".record:";
    std::u16string folder(folder_key);
    std::replace(folder.begin(), folder.end(), u'\\', u'/');
    if (base.size() + longest_suffix.size() + folder.size() > MAX_READABLE_OBJECT_NAME) {
        folder = u"#" + hash_text(folder_key);
    }
    return {base + u".claim:" + folder, base + u".record:" + folder};
}

std::u16string folder_identity_key(std::uint64_t volume_serial, const std::array<std::uint8_t, 16>& file_id) {
    std::u16string key = u"ID:";
    for (int shift = 60; shift >= 0; shift -= 4) key += kHexDigits[(volume_serial >> shift) & 0xF];
    key += u':';
    for (const std::uint8_t byte : file_id) {
        key += kHexDigits[byte >> 4];
        key += kHexDigits[byte & 0xF];
    }
    return key;
}

ClaimVerdict claim_verdict(std::uint32_t create_error, std::uint32_t wait_result) {
    if (create_error != 0) return create_error == ERROR_ACCESS_DENIED_CODE ? ClaimVerdict::taken : ClaimVerdict::ours;
    return wait_result == WAIT_TIMEOUT_CODE ? ClaimVerdict::taken : ClaimVerdict::ours;
}

}  // namespace qs
