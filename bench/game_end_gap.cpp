// game_end_gap LAUNCHER STANDIN_LOG
// Starts LAUNCHER in the current folder (a game folder whose game stand-in runs for a
// while), opens the game's process as soon as the stand-in has logged its id, and once both
// have ended prints the milliseconds from the game's exit to the launcher's exit, both
// read from the system's own process exit times. Exit status 1 when something failed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <windows.h>

namespace {

std::uint64_t exit_time(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    return (static_cast<std::uint64_t>(exited.dwHighDateTime) << 32) | exited.dwLowDateTime;  // 100 ns units
}

// The "pid" of the game stand-in's line in the log, or 0 while there is none.
DWORD game_pid(const char* log_path) {
    FILE* log = std::fopen(log_path, "rb");
    if (log == nullptr) return 0;
    char line[4096];
    DWORD pid = 0;
    while (pid == 0 && std::fgets(line, sizeof line, log) != nullptr) {
        if (std::strstr(line, "\"program\":\"xrEngine\"") == nullptr) continue;
        if (const char* at = std::strstr(line, "\"pid\":")) pid = static_cast<DWORD>(std::strtoul(at + 6, nullptr, 10));
    }
    std::fclose(log);
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: game_end_gap LAUNCHER STANDIN_LOG\n");
        return 1;
    }
    std::string command_line = argv[1];
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION launcher{};
    if (!CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &launcher)) {
        std::fprintf(stderr, "game_end_gap: cannot start %s: error %lu\n", argv[1], GetLastError());
        return 1;
    }
    CloseHandle(launcher.hThread);
    HANDLE game = nullptr;
    for (int look = 0; look < 10000 && game == nullptr; ++look) {  // at most about 10 s
        if (const DWORD pid = game_pid(argv[2])) game = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
        if (game == nullptr) Sleep(1);
    }
    if (game == nullptr || WaitForSingleObject(game, 60000) != WAIT_OBJECT_0 ||
        WaitForSingleObject(launcher.hProcess, 60000) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "game_end_gap: the game or the launcher did not end\n");
        return 1;
    }
    const std::uint64_t game_end = exit_time(game);
    const std::uint64_t launcher_end = exit_time(launcher.hProcess);
    if (game_end == 0 || launcher_end == 0) {
        std::fprintf(stderr, "game_end_gap: no exit times\n");
        return 1;
    }
    std::printf("%.1f\n", (static_cast<double>(launcher_end) - static_cast<double>(game_end)) / 1e4);
    return 0;
}
