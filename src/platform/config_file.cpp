#include "platform/config_file.h"

#include <algorithm>
#include <optional>

#include "platform/read_chunks.h"
#include "platform/windows_numbers.h"

namespace qs {

ConfigOpenError config_open_error(const std::string& file_name, const std::string& reason,
                                  std::uint32_t code) {
    return ConfigOpenError("Unable to open file \"" + file_name + "\": " + reason, code);
}

ReadEnd read_chunks(const ChunkReader& read, std::string& bytes, const std::function<std::size_t()>& size_of_file,
                    const EnoughRead& enough, std::size_t most_bytes) {
    constexpr std::size_t kFirstRead = 4096;    // one page: most files end within it
    constexpr std::size_t kStart = 65536;       // the most that `enough` is asked about
    constexpr std::size_t kMostPerRead = std::size_t{1} << 30;  // within a 32-bit count
    std::optional<std::size_t> size;
    const auto expected_size = [&] {
        if (!size) size = size_of_file ? size_of_file() : 0;
        return *size;
    };
    // Fresh memory costs time to touch, in proportion to its size: a caller that may need
    // only the start gets one page first, then the rest of the start. Otherwise the bytes go
    // where they will stay, one byte past the expected size, so that the read that finds the
    // end needs no growth. Never more than one byte past the most: a file that fills that
    // byte is too large.
    const auto within = [&](std::size_t n) { return std::min(n, most_bytes + 1); };
    bytes.assign(within(enough ? kFirstRead : std::max(expected_size() + 1, kStart)), '\0');
    std::size_t used = 0;
    for (;;) {
        if (used > most_bytes) {
            bytes.clear();
            return ReadEnd::too_large;
        }
        if (used == bytes.size()) {
            bytes.resize(within(enough && used < kStart ? kStart : std::max(2 * bytes.size(), expected_size() + 1)));
        }
        const std::optional<std::size_t> n = read(bytes.data() + used, std::min(bytes.size() - used, kMostPerRead));
        if (!n) {
            bytes.clear();  // a read that failed part-way leaves nothing behind
            return ReadEnd::failed;
        }
        if (*n == 0) break;
        used += *n;
        const bool first_or_full = used == *n || (used == bytes.size() && used <= kStart);
        if (enough && first_or_full && enough(std::string_view(bytes.data(), used))) break;
    }
    bytes.resize(used);
    return ReadEnd::whole;
}

std::uint32_t read_file_waiting_while_held(const FileReader& file, const RetryClock& clock, std::string& bytes,
                                           const EnoughRead& enough) {
    return open_waiting_while_held(
        [&]() -> std::uint32_t {
            bytes.clear();
            if (const std::uint32_t error = file.open(); error != 0) return error;
            const ReadEnd end = read_chunks(file.read, bytes, file.size, enough);
            if (end == ReadEnd::whole) return 0;
            if (end == ReadEnd::too_large) return ERROR_FILE_TOO_LARGE_CODE;
            const std::uint32_t error = file.read_error();
            return error != 0 ? error : ERROR_GEN_FAILURE_CODE;  // a failed read never passes for the end
        },
        clock);
}

}  // namespace qs
