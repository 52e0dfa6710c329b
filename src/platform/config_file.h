#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "platform/open_retry.h"

namespace qs {

// The one error that travels: the file is there but cannot be opened for reading.
// what() is "Unable to open file "<name>": <the system's reason>".
// Not a std::runtime_error: that one brings a second, older copy of std::string's code
// into the executable.
class ConfigOpenError : public std::exception {
public:
    explicit ConfigOpenError(std::string what, std::uint32_t code = 0) : what_(std::move(what)), code_(code) {}

    const char* what() const noexcept override { return what_.c_str(); }
    // The system's error code (GetLastError on Windows, errno elsewhere); 0 when unknown.
    std::uint32_t code() const { return code_; }

private:
    std::string what_;
    std::uint32_t code_ = 0;
};

ConfigOpenError config_open_error(const std::string& file_name, const std::string& reason,
                                  std::uint32_t code = 0);

// One read of at most `size` bytes into `buffer`: the count read (0 at the end of the
// file), or nothing when the read failed.
using ChunkReader = std::function<std::optional<std::size_t>(char* buffer, std::size_t size)>;

// Whether the bytes read so far, the file's start, are all that the caller needs.
using EnoughRead = std::function<bool(std::string_view bytes)>;

// The largest file read: the INI reader holds positions in 32 bits. A larger one fails as
// a file that cannot be read, with ERROR_FILE_TOO_LARGE (EFBIG where errno tells).
constexpr std::size_t CONFIG_BYTES_AT_MOST = 0xFFFFFFFE;

// Reads chunks to the end of the file. A read that fails part-way fails the whole file,
// as a failed open does: a shortened file would read as another state. `failure` makes the
// error thrown then, with the system's reason and code. `expected_size` (the file's size
// when it was opened; 0 when unknown) lets the bytes be read where they will stay, in one
// allocation; a file that grows or shrinks meanwhile still reads whole. With `enough`, it is
// asked after the first read and when the first page and the first 64 KiB are in, and once
// it says that the start is enough, nothing more is read.
// `failure` is called with errno set to EFBIG for a file past `most_bytes`.
std::string read_all_chunks(const ChunkReader& read, const std::function<ConfigOpenError()>& failure,
                            std::size_t expected_size = 0, const EnoughRead& enough = {},
                            std::size_t most_bytes = CONFIG_BYTES_AT_MOST);

// One try at the whole file: `open` opens it and gives 0 or the system's error code; `read`
// then reads what `open` opened, chunk by chunk from its start; `read_error` gives the code
// of a read that failed; `size`, when given, the opened file's size (0 when unknown), asked
// only when more than the first read may be needed.
struct FileReader {
    std::function<std::uint32_t()> open;
    ChunkReader read;
    std::function<std::uint32_t()> read_error;
    std::function<std::size_t()> size = {};
};

// Reads the whole file into `bytes` (or only its start, as read_all_chunks does with
// `enough`): 0, or the error code of the open or the read that failed. While another
// program holds the file (is_held_file_error), whether the open says so or a read part-way
// (another program has locked a range of it), it starts again from the open, within
// HELD_FILE_WAIT_MS of the first try, as open_waiting_while_held does.
std::uint32_t read_file_waiting_while_held(const FileReader& file, const RetryClock& clock, std::string& bytes,
                                           const EnoughRead& enough = {});

// Opens the file as read_config_bytes does, waiting for one that is held, and reads
// nothing: throws ConfigOpenError when read_config_bytes would, at once, without reading.
void check_config_readable(const std::string& file_name);

// The whole file as bytes, or only its first 64 KiB when `enough` says they are enough. A
// missing file, or a directory of that name, reads as empty. Throws ConfigOpenError when
// the file exists but cannot be opened or read.
std::string read_config_bytes(const std::string& file_name, const EnoughRead& enough = {});

}  // namespace qs
