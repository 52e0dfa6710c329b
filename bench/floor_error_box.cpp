// Baseline for timing: shows the launcher's "Error!" task dialog at once, with nothing
// before it: no configuration, no claim, no hidden owner window.
#include <windows.h>

#include <commctrl.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const TASKDIALOG_BUTTON buttons[] = {{IDYES, L"&Yes"}, {IDNO, L"&No"}};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
    config.pszWindowTitle = L"Error!";
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszContent = L"Mod files in inconsistent state, update is required. Do you want to update now?";
    config.cButtons = 2;
    config.pButtons = buttons;
    config.nDefaultButton = IDYES;
    int button = 0;
    TaskDialogIndirect(&config, &button, nullptr, nullptr);
    return 0;
}
