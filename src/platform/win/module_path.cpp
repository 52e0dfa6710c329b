#include "platform/win/module_path.h"

#include <windows.h>

namespace qs::win {

// GetModuleFileNameW cuts the path short, and returns the buffer's size, when the buffer is
// too small; a path of the long form can exceed MAX_PATH.
std::wstring own_module_path() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
}

}  // namespace qs::win
