#include "platform/config_file.h"

#include <algorithm>

namespace qs {

ConfigOpenError config_open_error(const std::string& file_name, const std::string& reason,
                                  std::uint32_t code) {
    return ConfigOpenError("Unable to open file \"" + file_name + "\": " + reason, code);
}

std::string read_all_chunks(const ChunkReader& read, const std::function<ConfigOpenError()>& failure,
                            std::size_t expected_size, const EnoughRead& enough) {
    constexpr std::size_t kFirstRead = 65536;
    constexpr std::size_t kMostPerRead = std::size_t{1} << 30;  // within a 32-bit count
    // Fresh memory costs time to touch: a caller that may need only the start gets a small
    // buffer first. Otherwise the bytes go where they will stay, one byte past the expected
    // size, so that the read that finds the end needs no growth.
    std::string bytes(enough ? kFirstRead : std::max(expected_size + 1, kFirstRead), '\0');
    std::size_t used = 0;
    for (bool first = true;; first = false) {
        if (used == bytes.size()) bytes.resize(std::max(2 * bytes.size(), expected_size + 1));
        const std::optional<std::size_t> n = read(bytes.data() + used, std::min(bytes.size() - used, kMostPerRead));
        if (!n) throw failure();
        if (*n == 0) break;
        used += *n;
        if (first && enough && enough(std::string_view(bytes.data(), used))) break;
    }
    bytes.resize(used);
    return bytes;
}

}  // namespace qs
