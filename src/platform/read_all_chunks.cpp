// The whole-file read without waiting for a held file: the POSIX reader's and the tests'.
// A file of its own, so that the launcher, which never calls it, does not carry it.
#include <cerrno>

#include "platform/config_file.h"
#include "platform/read_chunks.h"

namespace qs {

std::string read_all_chunks(const ChunkReader& read, const std::function<ConfigOpenError()>& failure,
                            std::size_t expected_size, const EnoughRead& enough, std::size_t most_bytes) {
    std::string bytes;
    switch (read_chunks(read, bytes, [expected_size] { return expected_size; }, enough, most_bytes)) {
        case ReadEnd::whole: return bytes;
        case ReadEnd::too_large: errno = EFBIG; break;
        case ReadEnd::failed: break;
    }
    throw failure();
}

}  // namespace qs
