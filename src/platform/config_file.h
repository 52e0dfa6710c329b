#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/open_retry.h"

namespace qs {

// The one error that travels: the file is there but cannot be opened for reading.
// what() is "Unable to open file "<name>": <the system's reason>".
class ConfigOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ConfigOpenError(const std::string& what, std::uint32_t code) : std::runtime_error(what), code_(code) {}

    // The system's error code (GetLastError on Windows, errno elsewhere); 0 when unknown.
    std::uint32_t code() const { return code_; }

private:
    std::uint32_t code_ = 0;
};

ConfigOpenError config_open_error(const std::string& file_name, const std::string& reason,
                                  std::uint32_t code = 0);

// One read of at most `size` bytes into `buffer`: the count read (0 at the end of the
// file), or nothing when the read failed.
using ChunkReader = std::function<std::optional<std::size_t>(char* buffer, std::size_t size)>;

// Reads chunks to the end of the file. A read that fails part-way fails the whole file,
// as a failed open does: a shortened file would read as another state. `failure` makes the
// error thrown then, with the system's reason and code.
std::string read_all_chunks(const ChunkReader& read, const std::function<ConfigOpenError()>& failure);

// One try at the whole file: `open` opens it and gives 0 or the system's error code; `read`
// then reads what `open` opened, chunk by chunk from its start; `read_error` gives the code
// of a read that failed.
struct FileReader {
    std::function<std::uint32_t()> open;
    ChunkReader read;
    std::function<std::uint32_t()> read_error;
};

// Reads the whole file into `bytes`: 0, or the error code of the open or the read that
// failed. While another program holds the file (is_held_file_error), whether the open says
// so or a read part-way (another program has locked a range of it), it starts again from
// the open, within HELD_FILE_WAIT_MS of the first try, as open_waiting_while_held does.
std::uint32_t read_file_waiting_while_held(const FileReader& file, const RetryClock& clock, std::string& bytes);

// The whole file as bytes. A missing file, or a directory of that name, reads as empty.
// Throws ConfigOpenError when the file exists but cannot be opened or read.
std::string read_config_bytes(const std::string& file_name);

}  // namespace qs
