#include "launcher/win/launcher_os_win.h"

#include <windows.h>

#include <vector>

#include "dialogue/ask_update.h"
#include "platform/win/gui.h"
#include "platform/win/local_time.h"

namespace qs::win {
namespace {

HANDLE as_handle(ProcessHandle h) { return reinterpret_cast<HANDLE>(h); }

}  // namespace

WindowsLauncherOs::WindowsLauncherOs() : settings_(read_user_regional_settings()) {}

LauncherState WindowsLauncherOs::load_launcher_state() { return qs::load_launcher_state(settings_, now()); }

DateTime WindowsLauncherOs::now() { return local_now(); }

std::uint32_t WindowsLauncherOs::system_language_id() { return GetSystemDefaultLangID(); }

int WindowsLauncherOs::show_error_box(const std::string& text, const std::string& caption) {
    return win::show_error_box(text, caption);
}

int WindowsLauncherOs::ask_update() { return qs::ask_update(); }

ProcessHandle WindowsLauncherOs::start_process(const std::string& application, const std::string& command_line) {
    // CreateProcessA may write to the command line, so it gets a copy of its own.
    std::vector<char> writable(command_line.begin(), command_line.end());
    writable.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;  // 104 on 64-bit Windows, not the 32-bit 68
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(application.c_str(), writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        return 0;
    }
    CloseHandle(info.hThread);
    return reinterpret_cast<ProcessHandle>(info.hProcess);
}

void WindowsLauncherOs::close_handle(ProcessHandle process) {
    if (process != 0) CloseHandle(as_handle(process));
}

bool WindowsLauncherOs::wait_timed_out(ProcessHandle process) {
    return WaitForSingleObject(as_handle(process), 0) == WAIT_TIMEOUT;
}

void WindowsLauncherOs::terminate(ProcessHandle process, unsigned exit_code) {
    TerminateProcess(as_handle(process), exit_code);
}

bool WindowsLauncherOs::key_down(int virtual_key) { return (GetAsyncKeyState(virtual_key) & 0x8000) != 0; }

void WindowsLauncherOs::sleep_ms(unsigned milliseconds) { Sleep(milliseconds); }

}  // namespace qs::win
