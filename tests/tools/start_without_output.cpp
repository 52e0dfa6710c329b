// start_without_output [--lifetime] PROGRAM [ARGUMENT...]
// Starts PROGRAM as a shortcut would: with no standard handles and no console to borrow,
// waits for it and prints its exit code in decimal; with --lifetime, then a blank and the
// milliseconds from its creation to its end, as the system recorded them. A program started by wine from a
// Unix shell always has standard handles (/dev/null at least), so only a Windows-side
// parent can show what the launcher does without any.
// Exit status: 0 with the code printed; 1 when PROGRAM cannot be started.
#include <cstdio>
#include <cstring>
#include <string>

#include <windows.h>

int main(int argc, char** argv) {
    const bool lifetime = argc > 1 && std::strcmp(argv[1], "--lifetime") == 0;
    const int first = lifetime ? 2 : 1;
    if (argc <= first) {
        std::fprintf(stderr, "usage: start_without_output [--lifetime] PROGRAM [ARGUMENT...]\n");
        return 1;
    }
    std::string command_line;
    for (int i = first; i < argc; ++i) {
        if (i > first) command_line += ' ';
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
        std::fprintf(stderr, "start_without_output: cannot start %s (%lu)\n", argv[first], GetLastError());
        return 1;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    FILETIME created{}, ended{}, kernel{}, user{};
    GetProcessTimes(process.hProcess, &created, &ended, &kernel, &user);
    CloseHandle(process.hProcess);
    if (lifetime) {
        const auto ticks = [](const FILETIME& t) { return (ULONGLONG{t.dwHighDateTime} << 32) | t.dwLowDateTime; };
        std::printf("%lu %llu\n", code, (ticks(ended) - ticks(created)) / 10000);  // 100 ns units to ms
    } else {
        std::printf("%lu\n", code);
    }
    std::fflush(stdout);
    return 0;
}
