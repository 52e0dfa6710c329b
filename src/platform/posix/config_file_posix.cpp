// Host build only: lets the state loading be tested natively.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/config_file.h"

namespace qs {

std::string read_config_bytes(const std::string& file_name) {
    struct stat info {};
    if (stat(file_name.c_str(), &info) != 0 && errno == ENOENT) return {};
    if (S_ISDIR(info.st_mode)) return {};
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(file_name.c_str(), "rb"), &std::fclose);
    if (!file) {
        throw ConfigOpenError("Unable to open file \"" + file_name + "\": " + std::strerror(errno));
    }
    std::string bytes;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, n);
    return bytes;
}

}  // namespace qs
