#pragma once
#include <stdexcept>
#include <string>

namespace qs {

// The one error that travels: the file is there but cannot be opened for reading.
// what() is "Unable to open file "<name>": <the system's reason>".
class ConfigOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole file as bytes. A missing file, or a directory of that name, reads as empty.
// Throws ConfigOpenError when the file exists but cannot be opened.
std::string read_config_bytes(const std::string& file_name);

}  // namespace qs
