// ping_windows PID
// Sends WM_NULL to every window of process PID, hidden ones and message-only ones (COM's)
// too, and prints one JSON object per window: {"hwnd":N, "class":"...", "answered":B}.
// A window whose thread does not answer within a second counts as not answered: that is
// what makes a broadcasting program, or DDE, hang on it.
// Exit status: 0; 1 on bad arguments.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <windows.h>

#include "json_text.h"

namespace {

constexpr UINT kAnswerTimeoutMs = 1000;

struct Search {
    DWORD pid;
    std::vector<HWND> found;
};

BOOL CALLBACK collect(HWND window, LPARAM lparam) {
    auto* search = reinterpret_cast<Search*>(lparam);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == search->pid) search->found.push_back(window);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    char* end = nullptr;
    const unsigned long pid = argc == 2 ? std::strtoul(argv[1], &end, 10) : 0;
    if (argc != 2 || *argv[1] < '0' || *argv[1] > '9' || *end != '\0') {
        std::fprintf(stderr, "usage: ping_windows PID\n");
        return 1;
    }
    Search search{static_cast<DWORD>(pid), {}};
    EnumWindows(collect, reinterpret_cast<LPARAM>(&search));
    for (HWND w = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); w != nullptr;
         w = FindWindowExW(HWND_MESSAGE, w, nullptr, nullptr)) {
        collect(w, reinterpret_cast<LPARAM>(&search));
    }
    for (const HWND window : search.found) {
        wchar_t name[256] = {};
        GetClassNameW(window, name, 256);
        DWORD_PTR result = 0;
        const bool answered =
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, kAnswerTimeoutMs, &result) != 0;
        std::printf("{\"hwnd\":%llu,\"class\":%s,\"answered\":%s}\n",
                    static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)),
                    qs::test::json_quote(std::wstring(name)).c_str(), answered ? "true" : "false");
    }
    return 0;
}
