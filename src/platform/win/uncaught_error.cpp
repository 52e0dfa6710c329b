#include "platform/dialog_text.h"
#include "platform/win/gui.h"
#include "platform/win/gui_session.h"
#include "platform/win/text_win.h"

namespace qs::win {

UncaughtAnswer show_uncaught_error(const std::string& error_text) {
    const HWND owner = application_window();
    const std::wstring content = widen(with_crlf(uncaught_error_message(error_text)));
    const std::wstring title = executable_title();

    if (const auto task_dialog = gui_libraries().task_dialog_indirect) {
        const TASKDIALOG_BUTTON buttons[] = {{IDOK, L"OK"}, {IDABORT, L"Abort"}};
        TASKDIALOGCONFIG config{};
        config.cbSize = sizeof config;
        config.hwndParent = owner;
        config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;  // Esc means OK: only Abort kills
        config.pszWindowTitle = title.c_str();
        config.pszMainIcon = TD_ERROR_ICON;
        config.pszContent = content.c_str();
        config.cButtons = ARRAYSIZE(buttons);
        config.pButtons = buttons;
        config.nDefaultButton = IDOK;
        int button = 0;
        if (SUCCEEDED(task_dialog(&config, &button, nullptr, nullptr))) {
            return button == IDABORT ? UncaughtAnswer::abort : UncaughtAnswer::ok;
        }
    }
    // The stock box has no OK + Abort pair: Cancel stands for Abort there.
    const int answer = MessageBoxW(owner, content.c_str(), title.c_str(), MB_OKCANCEL | MB_ICONERROR);
    return answer == IDCANCEL ? UncaughtAnswer::abort : UncaughtAnswer::ok;
}

}  // namespace qs::win
