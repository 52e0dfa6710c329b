// hold_file_locked PATH [MS]
// Opens the existing file PATH for reading and writing with no sharing, prints "locked",
// and keeps it so until a line or end-of-file arrives on standard input, or with MS for
// that many milliseconds, as a virus scanner or the updater would; then closes it, prints
// "released T" with T the system time (FILETIME, 100 ns ticks) taken just before the close,
// so that anything that opened the file after it is known to come later, and exits 0.
// Meanwhile any other open of PATH fails with a sharing violation, which is how the tests
// make a file that exists but cannot be opened (as root, permissions would not stop a read). Exit status 1, with a message on stderr, if the open fails.
#include <cstdio>
#include <cstdlib>

#include <windows.h>

int main(int argc, char** argv) {
    char* end = nullptr;
    const unsigned long hold_ms = argc == 3 ? std::strtoul(argv[2], &end, 10) : 0;
    if (argc < 2 || argc > 3 || (argc == 3 && (*argv[2] < '0' || *argv[2] > '9' || *end != '\0'))) {
        std::fprintf(stderr, "usage: hold_file_locked PATH [MS]\n");
        return 1;
    }
    const HANDLE file = CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "hold_file_locked: cannot open %s: error %lu\n", argv[1], GetLastError());
        return 1;
    }
    // The caller reads this line to know the lock is in place: it must not sit in a buffer.
    std::printf("locked\n");
    std::fflush(stdout);
    if (argc == 3) {
        Sleep(static_cast<DWORD>(hold_ms));
    } else {
        for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
        }
    }
    FILETIME before_close{};
    GetSystemTimePreciseAsFileTime(&before_close);
    CloseHandle(file);
    std::printf("released %llu\n", (static_cast<unsigned long long>(before_close.dwHighDateTime) << 32) |
                                        before_close.dwLowDateTime);
    std::fflush(stdout);
    return 0;
}
