// start_without_output PROGRAM [ARGUMENT...]
// Starts PROGRAM as a shortcut would: with no standard handles and no console to borrow,
// waits for it and prints its exit code in decimal. A program started by wine from a
// Unix shell always has standard handles (/dev/null at least), so only a Windows-side
// parent can show what the launcher does without any.
// Exit status: 0 with the code printed; 1 when PROGRAM cannot be started.
#include <cstdio>
#include <string>

#include <windows.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: start_without_output PROGRAM [ARGUMENT...]\n");
        return 1;
    }
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) command_line += ' ';
        command_line += '"' + std::string(argv[i]) + '"';
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;  // all three null
    PROCESS_INFORMATION process{};
    // DETACHED_PROCESS: the child gets no console, and this one has none to lend either.
    FreeConsole();
    if (!CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "start_without_output: cannot start %s (%lu)\n", argv[1], GetLastError());
        return 1;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    std::printf("%lu\n", code);
    std::fflush(stdout);
    return 0;
}
