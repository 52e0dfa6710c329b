#include "platform/win/current_directory.h"

#include <windows.h>

namespace qs::win {

std::wstring current_directory() {
    // Asks for the length first, and again if the folder changed in between.
    std::wstring folder;
    for (DWORD size = GetCurrentDirectoryW(0, nullptr); size != 0;) {
        folder.resize(size);
        const DWORD n = GetCurrentDirectoryW(size, folder.data());
        if (n < size) {
            folder.resize(n);
            return folder;
        }
        size = n;
    }
    return {};
}

}  // namespace qs::win
