// Host build only: lets the state loading be tested natively.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/config_file.h"

namespace qs {

void check_config_readable(const std::string& file_name) {
    struct stat info {};
    if (stat(file_name.c_str(), &info) != 0 && errno == ENOENT) return;
    if (S_ISDIR(info.st_mode)) return;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(file_name.c_str(), "rb"), &std::fclose);
    if (!file) throw config_open_error(file_name, std::strerror(errno), static_cast<std::uint32_t>(errno));
}

std::string read_config_bytes(const std::string& file_name, const EnoughRead& enough) {
    struct stat info {};
    if (stat(file_name.c_str(), &info) != 0 && errno == ENOENT) return {};
    if (S_ISDIR(info.st_mode)) return {};
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(file_name.c_str(), "rb"), &std::fclose);
    if (!file) throw config_open_error(file_name, std::strerror(errno), static_cast<std::uint32_t>(errno));
    return read_all_chunks(
        [&](char* buffer, std::size_t size) -> std::optional<std::size_t> {
            const std::size_t n = std::fread(buffer, 1, size, file.get());
            if (n == 0 && std::ferror(file.get())) return std::nullopt;
            return n;
        },
        [&] {
            const int error = errno;
            return config_open_error(file_name, std::strerror(error), static_cast<std::uint32_t>(error));
        },
        info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0, enough);
}

}  // namespace qs
