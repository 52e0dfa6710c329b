#include "launcher/win/launcher_os_win.h"

#include <windows.h>

#include <vector>

#include "dialogue/ask_update.h"
#include "platform/win/gui.h"
#include "platform/win/local_time.h"
#include "platform/win/text_win.h"

namespace qs::win {
namespace {

HANDLE as_handle(ProcessHandle h) { return reinterpret_cast<HANDLE>(h); }

}  // namespace

WindowsLauncherOs::WindowsLauncherOs(FolderClaim* claim) : settings_(read_user_regional_settings()), claim_(claim) {}

LauncherState WindowsLauncherOs::load_launcher_state() { return qs::load_launcher_state(settings_, now()); }

DateTime WindowsLauncherOs::now() { return local_now(); }

std::uint32_t WindowsLauncherOs::system_language_id() { return GetSystemDefaultLangID(); }

int WindowsLauncherOs::show_error_box(const std::string& text, const std::string& caption) {
    return win::show_error_box(text, caption);
}

void WindowsLauncherOs::show_failure_box(const std::string& text, const std::string& caption) {
    win::show_failure_box(text, caption);
}

int WindowsLauncherOs::ask_update() { return qs::ask_update(); }

std::string WindowsLauncherOs::error_text(std::uint32_t error) { return win::system_message(error); }

StartResult WindowsLauncherOs::start_process(const std::string& application, const std::string& command_line) {
    // CreateProcessA may write to the command line, so it gets a copy of its own.
    std::vector<char> writable(command_line.begin(), command_line.end());
    writable.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;  // 104 on 64-bit Windows, not the 32-bit 68
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(application.c_str(), writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        const DWORD error = GetLastError();
        return {0, error != 0 ? error : static_cast<DWORD>(ERROR_GEN_FAILURE)};
    }
    CloseHandle(info.hThread);
    return {reinterpret_cast<ProcessHandle>(info.hProcess), 0};
}

StartResult WindowsLauncherOs::start_elevated(const std::string& application, const std::string& parameters) {
    const ShellStart started = shell_start(application, parameters);
    return {reinterpret_cast<ProcessHandle>(started.process), started.error};
}

void WindowsLauncherOs::close_handle(ProcessHandle process) {
    if (process != 0) CloseHandle(as_handle(process));
}

void WindowsLauncherOs::publish_game(ProcessHandle process) {
    if (claim_ != nullptr && process != 0) claim_->publish_game(GetProcessId(as_handle(process)));
}

bool WindowsLauncherOs::wait_timed_out(ProcessHandle process, unsigned milliseconds) {
    return WaitForSingleObject(as_handle(process), milliseconds) == WAIT_TIMEOUT;
}

void WindowsLauncherOs::terminate(ProcessHandle process, unsigned exit_code) {
    TerminateProcess(as_handle(process), exit_code);
}

bool WindowsLauncherOs::key_down(int virtual_key) { return (GetAsyncKeyState(virtual_key) & 0x8000) != 0; }

}  // namespace qs::win
