#include <windows.h>

#include "platform/config_file.h"
#include "platform/open_retry.h"
#include "platform/win/text_win.h"

namespace qs {
namespace {

class Handle {
public:
    Handle() : h_(INVALID_HANDLE_VALUE) {}
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    void reset(HANDLE h) {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
        h_ = h;
    }

private:
    HANDLE h_;
};

// The system's reason, in the language of the launcher's texts, naming the file.
ConfigOpenError open_error(const std::string& file_name, DWORD code) {
    return config_open_error(file_name, win::system_message(code, GetSystemDefaultLangID(), file_name), code);
}

bool is_folder(const std::string& file_name) {
    const DWORD attributes = GetFileAttributesA(file_name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Others may read along, but not write while we read: a half-written file would be read as
// a different state. A folder of the file's name counts as no file; opening one is refused
// as access denied, so only then is it looked at.
std::uint32_t open_for_reading(const std::string& file_name, Handle& file) {
    file.reset(CreateFileA(file_name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() != INVALID_HANDLE_VALUE) return 0;
    const DWORD failure = GetLastError();
    if (failure == ERROR_ACCESS_DENIED && is_folder(file_name)) return ERROR_FILE_NOT_FOUND;
    return failure != 0 ? failure : static_cast<DWORD>(ERROR_GEN_FAILURE);
}

RetryClock system_clock() {
    return {[] { return static_cast<std::uint64_t>(GetTickCount64()); }, [](unsigned ms) { Sleep(ms); }};
}

// 0 and a missing file (or folder) read as empty; any other error is thrown.
void throw_unless_missing(const std::string& file_name, DWORD error) {
    if (error != 0 && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) throw open_error(file_name, error);
}

}  // namespace

void check_config_readable(const std::string& file_name) {
    Handle file;
    throw_unless_missing(file_name,
                         open_waiting_while_held([&] { return open_for_reading(file_name, file); }, system_clock()));
}

std::string read_config_bytes(const std::string& file_name, const EnoughRead& enough) {
    // A file held by another program for a moment, whether the open says so or a read (a
    // lock on a range of it), is waited for.
    Handle file;
    DWORD read_error = 0;
    const FileReader reader{
        [&] { return open_for_reading(file_name, file); },
        [&](char* buffer, std::size_t size) -> std::optional<std::size_t> {
            DWORD n = 0;
            if (ReadFile(file.get(), buffer, static_cast<DWORD>(size), &n, nullptr)) return n;
            read_error = GetLastError();
            return std::nullopt;
        },
        [&]() -> std::uint32_t { return read_error; },
        [&]() -> std::size_t {
            LARGE_INTEGER size{};
            return GetFileSizeEx(file.get(), &size) && size.QuadPart > 0 ? static_cast<std::size_t>(size.QuadPart) : 0;
        }};
    std::string bytes;
    const DWORD error = read_file_waiting_while_held(reader, system_clock(), bytes, enough);
    throw_unless_missing(file_name, error);
    if (error != 0) return {};
    return bytes;  // moved: a conditional expression here would copy the whole file
}

}  // namespace qs
