#include "platform/config_file.h"

#include <array>

namespace qs {

ConfigOpenError config_open_error(const std::string& file_name, const std::string& reason,
                                  std::uint32_t code) {
    return ConfigOpenError("Unable to open file \"" + file_name + "\": " + reason, code);
}

std::string read_all_chunks(const ChunkReader& read, const std::function<ConfigOpenError()>& failure) {
    std::string bytes;
    std::array<char, 65536> buffer;
    for (;;) {
        const std::optional<std::size_t> n = read(buffer.data(), buffer.size());
        if (!n) throw failure();
        if (*n == 0) return bytes;
        bytes.append(buffer.data(), *n);
    }
}

}  // namespace qs
