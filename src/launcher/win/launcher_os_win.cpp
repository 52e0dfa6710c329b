#include "launcher/win/launcher_os_win.h"
#include "platform/win/regional_settings_win.h"

#include "launcher/win/dll_loading.h"

#include <windows.h>

#include "dialogue/ask_update.h"
#include "platform/win/dialogs_and_shell.h"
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

// Later starts learn of this launcher before it shows anything, so that they can bring its
// box to the front, and after it has started something, so that the start does not wait.
void WindowsLauncherOs::announce() {
    if (claim_ != nullptr) claim_->announce();
}

BoxAnswer WindowsLauncherOs::show_error_box(const std::string& text, const std::string& caption) {
    announce();
    return win::show_error_box(text, caption) == IDYES ? BoxAnswer::yes : BoxAnswer::no;
}

void WindowsLauncherOs::show_failure_box(const std::string& text, const std::string& caption) {
    announce();
    win::show_failure_box(text, caption);
}

PromptResult WindowsLauncherOs::ask_update() {
    announce();
    return qs::ask_update();
}

std::string WindowsLauncherOs::error_text(std::uint32_t error, const std::string& program) {
    return win::system_message(error, system_language_id(), program);
}

std::string WindowsLauncherOs::status_text(std::uint32_t status) {
    return win::status_message(status, system_language_id());
}

StartResult WindowsLauncherOs::start_process(const std::string& application, const std::string& command_line) {
    // The wide form, so that the player's own arguments reach the game whatever their
    // letters, even a lone surrogate; CreateProcessW may write to the command line, so it
    // gets a copy of its own.
    std::wstring writable = widen_exact(command_line);
    // 32,767 characters with the terminating NUL: Windows refuses a longer line with this
    // error, while Wine cuts it short and the game would get less than the player wrote.
    if (writable.size() >= 32767) return {0, ERROR_FILENAME_EXCED_RANGE};
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;  // 104 on 64-bit Windows, not the 32-bit 68
    PROCESS_INFORMATION info{};
    const BOOL started = CreateProcessW(widen(application).c_str(), writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        nullptr, &startup, &info);
    const DWORD error = started ? 0 : GetLastError();
    announce();
    if (!started) {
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

namespace {
HANDLE g_watched_game = nullptr;  // one thread; set before the first call into the window system after the start
}

void* watched_game() { return g_watched_game; }

void WindowsLauncherOs::publish_game(ProcessHandle process) {
    if (process == 0) return;
    g_watched_game = as_handle(process);
    const DWORD game = GetProcessId(as_handle(process));
    if (claim_ != nullptr) claim_->publish_game(game);
    // The game's first window comes later. Whether Windows lets a process take the
    // foreground when its creator never touched the window system is not documented; this
    // hands it the launcher's right (the player started the launcher) in the documented way.
    // It loads the window system, here only after the game and the updater have started.
    AllowSetForegroundWindow(game);
}

// A thread that has made windows must answer their messages while it waits: a program
// that broadcasts with SendMessage, or starts another through DDE, would hang until the
// game ends, and at sign-out the launcher would count as not responding. The hidden
// application window, the IME's and COM's all belong to this thread once a dialog was shown.
bool WindowsLauncherOs::wait_timed_out(ProcessHandle process, unsigned milliseconds) {
    const HANDLE handle = as_handle(process);
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) continue;  // no loop of ours is left to end
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
        // Messages end the wait early only to be answered: the look still comes on time.
        const DWORD result = MsgWaitForMultipleObjectsEx(1, &handle, left, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (result != WAIT_OBJECT_0 + 1) return result == WAIT_TIMEOUT;
    }
}

ProcessEnd WindowsLauncherOs::process_end(ProcessHandle process) {
    DWORD code = 0;
    FILETIME created{}, ended{}, kernel{}, user{};
    if (!GetExitCodeProcess(as_handle(process), &code) || code == STILL_ACTIVE ||
        !GetProcessTimes(as_handle(process), &created, &ended, &kernel, &user)) {
        return {};
    }
    const auto ticks = [](const FILETIME& t) { return (ULONGLONG{t.dwHighDateTime} << 32) | t.dwLowDateTime; };
    const ULONGLONG lifetime = ticks(ended) > ticks(created) ? ticks(ended) - ticks(created) : 0;  // 100 ns units
    return {true, code, lifetime / 10000};
}

void WindowsLauncherOs::terminate(ProcessHandle process, unsigned exit_code) {
    TerminateProcess(as_handle(process), exit_code);
}

bool WindowsLauncherOs::key_down(int virtual_key) { return (GetAsyncKeyState(virtual_key) & 0x8000) != 0; }

}  // namespace qs::win
