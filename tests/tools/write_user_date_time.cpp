// write_user_date_time SECONDS: prints, in UTF-8, the local time SECONDS from now (negative
// for the past) as a program writing the INI file under the user's own Region formats
// writes it: GetDateFormatW's short date, a blank, GetTimeFormatW's long time.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <windows.h>

#include "platform/win/text_win.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_user_date_time SECONDS\n");
        return 2;
    }
    const long long seconds = std::strtoll(argv[1], nullptr, 10);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    FILETIME file_time{};
    SystemTimeToFileTime(&now, &file_time);
    ULARGE_INTEGER ticks{};  // 100 ns
    ticks.LowPart = file_time.dwLowDateTime;
    ticks.HighPart = file_time.dwHighDateTime;
    ticks.QuadPart += static_cast<ULONGLONG>(seconds * 10'000'000LL);
    file_time.dwLowDateTime = ticks.LowPart;
    file_time.dwHighDateTime = ticks.HighPart;
    SYSTEMTIME then{};
    FileTimeToSystemTime(&file_time, &then);

    wchar_t date[256], time[128];
    if (GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &then, nullptr, date, 256) == 0 ||
        GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &then, nullptr, time, 128) == 0)
        return 1;
    std::printf("%s\n", qs::win::narrow(std::wstring(date) + L" " + time).c_str());
    return 0;
}
