#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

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

// Reads chunks to the end of the file. A read that fails part-way fails the whole file,
// as a failed open does: a shortened file would read as another state. `failure` makes the
// error thrown then, with the system's reason and code. `expected_size` (the file's size
// when it was opened; 0 when unknown) lets the bytes be read where they will stay, in one
// allocation; a file that grows or shrinks meanwhile still reads whole.
// Whether the bytes read so far, the file's start, are all that the caller needs.
using EnoughRead = std::function<bool(std::string_view bytes)>;

// With `enough`, the first read takes at most 64 KiB, and when `enough` says that start is
// enough, nothing more is read.
std::string read_all_chunks(const ChunkReader& read, const std::function<ConfigOpenError()>& failure,
                            std::size_t expected_size = 0, const EnoughRead& enough = {});

// Opens the file as read_config_bytes does, waiting for one that is held, and reads
// nothing: throws ConfigOpenError when read_config_bytes would, at once, without reading.
void check_config_readable(const std::string& file_name);

// The whole file as bytes, or only its first 64 KiB when `enough` says they are enough. A
// missing file, or a directory of that name, reads as empty. Throws ConfigOpenError when
// the file exists but cannot be opened or read.
std::string read_config_bytes(const std::string& file_name, const EnoughRead& enough = {});

}  // namespace qs
