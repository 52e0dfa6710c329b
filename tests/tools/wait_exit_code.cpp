// wait_exit_code PID [TIMEOUT_MS]
// Waits for process PID to end (at most TIMEOUT_MS, default 30000) and prints its exit
// code in decimal. Wine's own exit status keeps only 8 bits, so a game killed with 1013
// can only be told from one that exited with 245 by asking from the Windows side.
// Exit status: 0 with the code printed; 2 with "timeout" printed; 1 if the process
// cannot be opened (already gone and forgotten, or no such id) or the arguments are wrong.
// Open the process while it still exists: once it has ended and its last handle is
// closed, its exit code is gone too.
#include <cstdio>
#include <cstring>

#include <windows.h>

namespace {

constexpr DWORD kDefaultTimeoutMs = 30000;

// Whole decimal digits only, no sign or blanks, at most nine digits.
bool parse_dword(const char* text, DWORD& value) {
    const std::size_t length = std::strlen(text);
    if (length == 0 || length > 9) return false;
    value = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + static_cast<DWORD>(text[i] - '0');
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    DWORD pid = 0;
    DWORD timeout_ms = kDefaultTimeoutMs;
    if (argc < 2 || argc > 3 || !parse_dword(argv[1], pid) || (argc == 3 && !parse_dword(argv[2], timeout_ms))) {
        std::fprintf(stderr, "usage: wait_exit_code PID [TIMEOUT_MS]\n");
        return 1;
    }
    const HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) {
        std::fprintf(stderr, "wait_exit_code: cannot open process %lu: error %lu\n", pid, GetLastError());
        return 1;
    }
    const DWORD waited = WaitForSingleObject(process, timeout_ms);
    DWORD code = 0;
    int status = 0;
    if (waited == WAIT_TIMEOUT) {
        std::printf("timeout\n");
        status = 2;
    } else if (waited != WAIT_OBJECT_0 || !GetExitCodeProcess(process, &code)) {
        std::fprintf(stderr, "wait_exit_code: cannot wait on process %lu: error %lu\n", pid, GetLastError());
        status = 1;
    } else {
        std::printf("%lu\n", code);
    }
    CloseHandle(process);
    std::fflush(stdout);
    return status;
}
