#include "platform/config_file.h"

#include <array>

namespace qs {

ConfigOpenError config_open_error(const std::string& file_name, const std::string& reason,
                                  std::uint32_t code) {
    return ConfigOpenError("Unable to open file \"" + file_name + "\": " + reason, code);
}

namespace {

constexpr std::uint32_t kGenericFailure = 31;  // ERROR_GEN_FAILURE

// Appends chunks up to the end of the file; false when a read failed.
bool append_all_chunks(const ChunkReader& read, std::string& bytes) {
    std::array<char, 65536> buffer;
    for (;;) {
        const std::optional<std::size_t> n = read(buffer.data(), buffer.size());
        if (!n) return false;
        if (*n == 0) return true;
        bytes.append(buffer.data(), *n);
    }
}

}  // namespace

std::string read_all_chunks(const ChunkReader& read, const std::function<ConfigOpenError()>& failure) {
    std::string bytes;
    if (!append_all_chunks(read, bytes)) throw failure();
    return bytes;
}

std::uint32_t read_file_waiting_while_held(const FileReader& file, const RetryClock& clock, std::string& bytes) {
    return open_waiting_while_held(
        [&]() -> std::uint32_t {
            bytes.clear();  // a try that failed part-way leaves nothing behind
            if (const std::uint32_t error = file.open(); error != 0) return error;
            if (append_all_chunks(file.read, bytes)) return 0;
            const std::uint32_t error = file.read_error();
            return error != 0 ? error : kGenericFailure;  // a failed read never passes for the end
        },
        clock);
}

}  // namespace qs
