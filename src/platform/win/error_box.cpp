#include "text/dialog_text.h"
#include "platform/win/dialogs_and_shell.h"
#include "platform/win/gui_session.h"
#include "platform/win/text_win.h"

namespace qs::win {
namespace {

// Once the box is on screen (the first timer message comes after the window is shown),
// a box that did not get the foreground flashes its taskbar button until the player
// comes to it. Asked for at TDN_CREATED, before the button exists, the flash that Windows
// gives in place of a refused foreground may never be seen.
constexpr UINT_PTR kFlashCheckTimer = 0x5153;  // apart from any the task dialog may set

VOID CALLBACK flash_unless_in_front(HWND box, UINT, UINT_PTR timer, DWORD) {
    KillTimer(box, timer);
    if (GetForegroundWindow() == box) return;
    FLASHWINFO flash{};
    flash.cbSize = sizeof flash;
    flash.hwnd = box;
    flash.dwFlags = FLASHW_TRAY | FLASHW_TIMERNOFG;
    FlashWindowEx(&flash);
}

// A box of its own window carries the launcher's icon on its taskbar button, and asks for
// the foreground once it exists.
HRESULT CALLBACK stand_out(HWND box, UINT notification, WPARAM, LPARAM, LONG_PTR) {
    if (notification != TDN_CREATED) return S_OK;
    for (const WPARAM size : {WPARAM{ICON_BIG}, WPARAM{ICON_SMALL}}) {
        SendMessageW(box, WM_SETICON, size, reinterpret_cast<LPARAM>(application_icon(size)));
    }
    SetForegroundWindow(box);
    SetTimer(box, kFlashCheckTimer, USER_TIMER_MINIMUM, flash_unless_in_front);
    return S_OK;
}

}  // namespace

std::optional<int> error_task_dialog(const std::wstring& title, const std::wstring& content,
                                     std::span<const TASKDIALOG_BUTTON> buttons, int default_button, BoxPlace place) {
    const HWND owner = application_window();
    const auto task_dialog = gui_libraries().task_dialog_indirect;
    if (task_dialog == nullptr) return std::nullopt;
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    // With no owner, the box is a window of its own in the taskbar.
    config.hwndParent = place == BoxPlace::launcher ? owner : nullptr;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;  // Esc, Alt+F4 and the close box give IDCANCEL
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = content.c_str();
    config.cButtons = static_cast<UINT>(buttons.size());
    config.pButtons = buttons.data();
    config.nDefaultButton = default_button;
    if (place == BoxPlace::own_window) config.pfCallback = stand_out;
    int button = 0;
    if (FAILED(task_dialog(&config, &button, nullptr, nullptr))) return std::nullopt;
    return button;
}

int show_error_box(const std::string& text, const std::string& caption) {
    const std::wstring content = widen(with_crlf(text));
    const std::wstring title = widen(caption);
    // Fixed captions, whatever the language of the texts.
    const TASKDIALOG_BUTTON buttons[] = {{IDYES, L"&Yes"}, {IDNO, L"&No"}};
    if (const auto answer = error_task_dialog(title, content, buttons, IDYES)) return *answer;
    // Without common controls 6 the stock box does the same job, without a cancel.
    return MessageBoxW(application_window(), content.c_str(), title.c_str(), MB_YESNO | MB_ICONERROR);
}

void show_failure_box(const std::string& text, const std::string& caption) {
    const std::wstring content = widen(with_crlf(text));
    const std::wstring title = widen(caption);
    const TASKDIALOG_BUTTON buttons[] = {{IDOK, L"OK"}};
    // It comes after the launcher started something, when the player may be elsewhere.
    if (error_task_dialog(title, content, buttons, IDOK, BoxPlace::own_window)) return;
    MessageBoxW(nullptr, content.c_str(), title.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace qs::win
