#include <string>

#include "platform/win/current_directory.h"
#include "platform/win/dialogs_and_shell.h"
#include "platform/win/gui_session.h"
#include "platform/win/module_path.h"
#include "platform/win/text_win.h"

#include <objbase.h>

namespace qs::win {
namespace {

// GetProcAddress hands back a generic pointer; the caller names the real type.
template <class Function>
Function entry_point(HMODULE library, const char* name) {
    if (library == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

GuiLibraries load_gui_libraries() {
    // Nothing of the launcher takes typed text, so its thread needs no input method: without
    // one there is no hidden IME window, and under Wine no COM set-up when a dialog takes the
    // focus (ole32 and rpcrt4 loaded before each first dialog shows). Windows
    // takes this only before the thread's first top-level window, which comes after this.
    using ImmDisableImeFn = BOOL(WINAPI*)(DWORD);
    if (auto disable_ime = entry_point<ImmDisableImeFn>(LoadLibraryW(L"imm32.dll"), "ImmDisableIME")) disable_ime(0);
    // The manifest's activation context applies to LoadLibrary too, so this maps
    // common controls 6 when the executable asks for it.
    const HMODULE comctl32 = LoadLibraryW(L"comctl32.dll");
    using InitCommonControlsExFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    if (auto init = entry_point<InitCommonControlsExFn>(comctl32, "InitCommonControlsEx")) {
        const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        init(&classes);
    }
    GuiLibraries libraries;
    libraries.task_dialog_indirect =
        entry_point<decltype(GuiLibraries::task_dialog_indirect)>(comctl32, "TaskDialogIndirect");
    return libraries;
}

ShellExecuteExWFn load_shell() {
    // The shell may hand the address to COM objects, which expect an apartment.
    using CoInitializeExFn = HRESULT(WINAPI*)(void*, DWORD);
    if (auto co_initialize = entry_point<CoInitializeExFn>(LoadLibraryW(L"ole32.dll"), "CoInitializeEx")) {
        co_initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    }
    return entry_point<ShellExecuteExWFn>(LoadLibraryW(L"shell32.dll"), "ShellExecuteExW");
}

HICON load_main_icon(int size_metric_x, int size_metric_y) {
    // Null when the executable carries no icon: the window system then uses its default.
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                         GetSystemMetrics(size_metric_x), GetSystemMetrics(size_metric_y),
                                         LR_DEFAULTCOLOR));
}

// DefWindowProcW's address would be the delay-load thunk until its first call, and a class
// keeps what it is given: every message would go through the loader's look-up again.
LRESULT CALLBACK application_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcW(window, message, wparam, lparam);
}

HWND create_application_window() {
    constexpr wchar_t kClassName[] = L"QuillstoneApplication";
    const HICON big = load_main_icon(SM_CXICON, SM_CYICON);
    const HICON small = load_main_icon(SM_CXSMICON, SM_CYSMICON);

    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = application_window_proc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hIcon = big;
    window_class.hIconSm = small;
    window_class.lpszClassName = kClassName;
    RegisterClassExW(&window_class);

    // Never shown: it owns the dialogs that follow the player's start of the launcher, so
    // that they get no taskbar button, and its class carries the icon. No WM_SETICON: under
    // Wine each one converts the icon for the X server, a cost that a window nobody sees
    // would add to every dialog's first appearance (bench/budgets_under_wine.py box, prompt).
    return CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, executable_title().c_str(), WS_POPUP, 0, 0, 0, 0, nullptr,
                           nullptr, window_class.hInstance, nullptr);
}

}  // namespace

const GuiLibraries& gui_libraries() {
    static const GuiLibraries libraries = load_gui_libraries();
    return libraries;
}

ShellExecuteExWFn shell_execute_ex_w() {
    static const ShellExecuteExWFn execute = load_shell();
    return execute;
}

std::wstring executable_title() {
    std::wstring path = own_module_path();
    path.erase(0, path.find_last_of(L"\\/") + 1);  // npos + 1 == 0 keeps a bare name
    const std::size_t dot = path.find_last_of(L'.');
    if (dot != std::wstring::npos && dot != 0) path.erase(dot);
    return path;
}

HWND application_window() {
    gui_libraries();
    static const HWND window = create_application_window();
    return window;
}

HICON application_icon(WPARAM size) {
    return reinterpret_cast<HICON>(
        GetClassLongPtrW(application_window(), size == ICON_SMALL ? GCLP_HICONSM : GCLP_HICON));
}

ShellStart shell_start(const std::string& file, const std::string& parameters) {
    const auto execute = shell_execute_ex_w();
    if (execute == nullptr) return {nullptr, ERROR_CALL_NOT_IMPLEMENTED};
    const std::wstring wide_file = widen(file);
    const std::wstring wide_parameters = widen_exact(parameters);
    const std::wstring directory = current_directory();
    // Windows brings the consent prompt to the front only when the window that asks for it
    // is the active one; otherwise it just flashes on the taskbar. The dialog the player has
    // just answered is gone, so the hidden owner, which has no size and no taskbar button,
    // is shown and made active for the length of the request: the player's last input went
    // to this process, which lets it take the foreground.
    const HWND owner = application_window();
    SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(owner);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // Our own box reports a failure; the shell's would come second and in another form.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.hwnd = owner;
    info.lpVerb = nullptr;
    info.lpFile = wide_file.c_str();
    info.lpParameters = wide_parameters.c_str();
    info.lpDirectory = directory.empty() ? nullptr : directory.c_str();
    info.nShow = SW_SHOWNORMAL;
    const bool started = execute(&info) != FALSE;
    const DWORD error = started ? 0 : GetLastError();
    ShowWindow(owner, SW_HIDE);
    if (!started) return {nullptr, error != 0 ? error : static_cast<DWORD>(ERROR_GEN_FAILURE)};
    return {info.hProcess, 0};
}

void shell_open(HWND owner, const wchar_t* address) {
    const auto execute = shell_execute_ex_w();
    if (execute == nullptr) return;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // The launcher ends right after this call: without NOASYNC a browser started through
    // DDE may never get the address. The result is not looked at, and a failure stays silent.
    // Under the process's system32-only DLL search, a handler that COM would load by a bare
    // name fails (ERROR_INVALID_PARAMETER); a browser registers a command line or a full path.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.hwnd = owner;
    info.lpVerb = L"open";
    info.lpFile = address;
    info.nShow = SW_SHOWNORMAL;
    execute(&info);
}

}  // namespace qs::win
