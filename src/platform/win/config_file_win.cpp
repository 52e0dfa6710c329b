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

// Opens the file into `file`; false when there is none (or a directory of that name).
// Throws ConfigOpenError when it is there but cannot be opened.
bool open_config(const std::string& file_name, Handle& file) {
    const DWORD attributes = GetFileAttributesA(file_name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    // Others may read along, but not write while we read: a half-written file would be
    // read as a different state. A file held by another program for a moment is waited for.
    const RetryClock clock{[] { return static_cast<std::uint64_t>(GetTickCount64()); },
                           [](unsigned ms) { Sleep(ms); }};
    const DWORD error = open_waiting_while_held(
        [&]() -> std::uint32_t {
            file.reset(CreateFileA(file_name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
            if (file.get() != INVALID_HANDLE_VALUE) return 0;
            const DWORD failure = GetLastError();
            return failure != 0 ? failure : static_cast<DWORD>(ERROR_GEN_FAILURE);
        },
        clock);
    if (error == 0) return true;
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return false;
    throw open_error(file_name, error);
}

}  // namespace

void check_config_readable(const std::string& file_name) {
    Handle file;
    open_config(file_name, file);
}

std::string read_config_bytes(const std::string& file_name, const EnoughRead& enough) {
    Handle file;
    if (!open_config(file_name, file)) return {};
    LARGE_INTEGER size{};
    const std::size_t expected_size =
        GetFileSizeEx(file.get(), &size) && size.QuadPart > 0 ? static_cast<std::size_t>(size.QuadPart) : 0;
    DWORD read_error = 0;
    return read_all_chunks(
        [&](char* buffer, std::size_t size) -> std::optional<std::size_t> {
            DWORD n = 0;
            if (ReadFile(file.get(), buffer, static_cast<DWORD>(size), &n, nullptr)) return n;
            read_error = GetLastError();
            return std::nullopt;
        },
        [&] { return open_error(file_name, read_error); }, expected_size, enough);
}

}  // namespace qs
