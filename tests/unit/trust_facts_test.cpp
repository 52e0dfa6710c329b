/*
 * Builds minimal PE headers in memory and checks how may_hold_signature judges them. Each case
 * starts from one well-formed image or from plain text, then varies a single fact. The answer is
 * false only where readable headers show no certificate table; bytes that cannot be read that far
 * give true.
 */
#include "launcher/trust_facts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace qs {
namespace {

void put32(std::string& b, std::size_t at, std::uint32_t v) {
    // Little-endian, lowest byte first: 1544 (0x608) is stored as 08 06 00 00. The four bytes must
    // already exist in b.
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
}

// The headers of a PE file: the optional header of `magic`, `directories` data
// directories, the security directory (the fifth) of `security_size` bytes.
std::string headers(std::uint16_t magic, std::uint32_t directories, std::uint32_t security_size) {
    std::string b(1024, '\0');
    b[0] = 'M';
    b[1] = 'Z';
    put32(b, 0x3C, 0x80);
    b.replace(0x80, 4, std::string("PE\0\0", 4));
    const std::size_t optional = 0x80 + 24;
    b[optional] = static_cast<char>(magic & 0xFF);
    b[optional + 1] = static_cast<char>(magic >> 8);
    // The directory count sits 16 bytes later in the 64-bit layout: 152 + 108 = 260, against 244
    // for 32-bit. The case cut to 252 bytes therefore ends before it.
    const std::size_t count_at = optional + (magic == 0x20B ? 108 : 92);
    put32(b, count_at, directories);
    put32(b, count_at + 4 + 4 * 8, 0x3000);  // where the table would be
    // Written even when directories is 4, so that case proves the count overrules a leftover size.
    put32(b, count_at + 4 + 4 * 8 + 4, security_size);
    return b;
}

TEST(MayHoldSignature, OnlyAPeFileThatSurelyHasNoCertificateTableIsPassedOver) {
    struct Case {
        const char* name;
        std::string bytes;
        bool may_hold;
    };
    const Case cases[] = {
        {"64-bit, no certificate table", headers(0x20B, 16, 0), false},
        {"64-bit, a certificate table", headers(0x20B, 16, 1544), true},
        {"32-bit, no certificate table", headers(0x10B, 16, 0), false},
        {"32-bit, a certificate table", headers(0x10B, 16, 1544), true},
        {"fewer directories than the security one", headers(0x20B, 4, 1544), false},
        {"an optional header of no known kind", headers(0x107, 16, 0), true},
        {"cut before the directories", headers(0x20B, 16, 0).substr(0, 0x80 + 24 + 100), true},
        {"a PE offset beyond the bytes", [] { std::string b = headers(0x20B, 16, 0); put32(b, 0x3C, 0x7FFFFFF0); return b; }(), true},
        {"not an executable", std::string("# notes\n"), true},
        {"nothing", std::string(), true},
    };
    for (const Case& c : cases) EXPECT_EQ(may_hold_signature(c.bytes), c.may_hold) << c.name;
}

}  // namespace
}  // namespace qs
