#pragma once
// The checksum field of a PE image's optional header, which the resource-update functions
// leave as the input had it: antivirus heuristics and osslsigncode take a wrong one as a sign
// of tampering.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qs {

// Where the checksum lies (a byte offset), or nothing when the bytes are no PE image.
std::optional<std::size_t> pe_checksum_offset(std::string_view image);

// The PE format's checksum: the file summed as 16-bit little-endian words with the carry
// folded back in, the checksum field itself counted as zero, plus the file's length in bytes.
std::uint32_t pe_checksum(std::string_view image, std::size_t checksum_at);

}  // namespace qs
