#include "text/dialog_text.h"
#include "platform/win/dialogs_and_shell.h"
#include "platform/win/gui_session.h"
#include "platform/win/text_win.h"

namespace qs::win {

UncaughtAnswer show_uncaught_error(const std::string& error_text) {
    const std::wstring content = widen(with_crlf(uncaught_error_message(error_text)));
    const std::wstring title = executable_title();
    const TASKDIALOG_BUTTON buttons[] = {{IDOK, L"OK"}, {IDABORT, L"Abort"}};
    // Esc cancels, which counts as OK: only Abort kills.
    if (const auto answer = error_task_dialog(title, content, buttons, IDOK)) {
        return *answer == IDABORT ? UncaughtAnswer::abort : UncaughtAnswer::ok;
    }
    // The stock box has no OK + Abort pair: Cancel stands for Abort there.
    const int answer = MessageBoxW(application_window(), content.c_str(), title.c_str(), MB_OKCANCEL | MB_ICONERROR);
    return answer == IDCANCEL ? UncaughtAnswer::abort : UncaughtAnswer::ok;
}

}  // namespace qs::win
