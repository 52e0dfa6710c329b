// Baseline for timing: shows a window with the update prompt's controls at once (a tool
// window of 423 x 126, four buttons, the label, the hidden memo, the message font), with
// nothing before it: no configuration, no claim, no component list.
#include <windows.h>

#include <commctrl.h>

namespace {

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

struct Control {
    const wchar_t* window_class;
    const wchar_t* text;
    DWORD style;
    int left, top, width, height;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = L"FloorPrompt";
    RegisterClassExW(&window_class);

    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
    RECT frame{0, 0, 423, 126};
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_TOOLWINDOW);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"FloorPrompt", L"Information", style,
                                        (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                        (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr,
                                        nullptr, instance, nullptr);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    const Control controls[] = {
        {L"BUTTON", L"Yes", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 8, 96, 96, 25},
        {L"BUTTON", L"No", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP | WS_VISIBLE, 112, 96, 96, 25},
        {L"BUTTON", L"Info", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 216, 96, 96, 25},
        {L"BUTTON", L"Change log", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 320, 96, 96, 25},
        {L"EDIT", L"", ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_TABSTOP, 8, 8, 408, 80},
        {L"STATIC", L"New update found. Do you want to update the mod now?", SS_LEFTNOWORDWRAP | SS_NOPREFIX | WS_VISIBLE,
         8, 40, 300, 15},
    };
    for (const Control& c : controls) {
        const HWND handle = CreateWindowExW(0, c.window_class, c.text, WS_CHILD | c.style, c.left, c.top, c.width,
                                            c.height, window, nullptr, instance, nullptr);
        SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    ShowWindow(window, SW_SHOWNORMAL);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
