// A DLL that a mod pack or a hostile program put in the game folder under a system
// library's name (version.dll, uxtheme.dll): when any process loads it, it appends that
// process's executable path and a line end to planted_dll.log beside itself, nothing else.
// It exports nothing, so a process that really needed it would fail, which no test wants.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    wchar_t log_path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(self, log_path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return TRUE;
    wchar_t* slash = log_path + n;
    while (slash > log_path && slash[-1] != L'\\') --slash;
    lstrcpynW(slash, L"planted_dll.log", static_cast<int>(MAX_PATH - (slash - log_path)));
    char program[MAX_PATH + 2];
    DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
    program[length++] = '\n';
    const HANDLE log = CreateFileW(log_path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(log, program, length, &written, nullptr);
        CloseHandle(log);
    }
    return TRUE;
}
