// Baseline for timing: starts the game as the launcher does and polls the kill keys,
// with nothing else — no configuration, no dialogs.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char command_line[] = "xrEngine.exe -no_staging";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA("bin\\xrEngine.exe", command_line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info)) {
        return 0;
    }
    CloseHandle(info.hThread);
    while (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) {
        if ((GetAsyncKeyState(VK_F4) & 0x8000) && (GetAsyncKeyState(VK_LCONTROL) & 0x8000)) {
            TerminateProcess(info.hProcess, 1013);
        }
        Sleep(1000);
    }
    CloseHandle(info.hProcess);
    return 0;
}
