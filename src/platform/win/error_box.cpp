#include "platform/dialog_text.h"
#include "platform/win/gui.h"
#include "platform/win/gui_session.h"
#include "platform/win/text_win.h"

namespace qs::win {

int show_error_box(const std::string& text, const std::string& caption) {
    const HWND owner = application_window();
    const std::wstring content = widen(with_crlf(text));
    const std::wstring title = widen(caption);

    if (const auto task_dialog = gui_libraries().task_dialog_indirect) {
        // Fixed captions, whatever the language of the texts.
        const TASKDIALOG_BUTTON buttons[] = {{IDYES, L"&Yes"}, {IDNO, L"&No"}};
        TASKDIALOGCONFIG config{};
        config.cbSize = sizeof config;
        config.hwndParent = owner;
        config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;  // Esc, Alt+F4 and the close box give IDCANCEL
        config.pszWindowTitle = title.c_str();
        config.pszMainIcon = TD_ERROR_ICON;
        config.pszContent = content.c_str();
        config.cButtons = ARRAYSIZE(buttons);
        config.pButtons = buttons;
        config.nDefaultButton = IDYES;
        int button = 0;
        if (SUCCEEDED(task_dialog(&config, &button, nullptr, nullptr))) return button;
    }
    // Without common controls 6 the stock box does the same job, without a cancel.
    return MessageBoxW(owner, content.c_str(), title.c_str(), MB_YESNO | MB_ICONERROR);
}

}  // namespace qs::win
