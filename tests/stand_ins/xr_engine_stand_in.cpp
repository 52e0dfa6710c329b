// Stands in for the game engine, bin\xrEngine.exe: records how it was started, then acts
// as $QS_GAME_MODE says:
//   exit (or unset)  end at once with exit code 0;
//   run:<ms>         stay alive that many milliseconds, then exit code 0;
//   window           show a normal top-level window "xrEngine stand-in" until it is closed,
//                    then exit code 0;
//   hung             show that window minimised, as a player leaves a hung game with Alt+Tab,
//                    then stop answering its messages for good (end it with taskkill /F);
//   exit:<code>:<ms> stay alive that many milliseconds, then end with <code>, given in
//                    decimal or as 0x and hexadecimal digits (a crash's 0xC0000135, say).
// Any other mode ends with exit code 2, so a mistyped mode cannot pass for a game run;
// a window that cannot be made ends with 1.
#include <string>

#include "stand_in_log.h"

namespace {

constexpr int kBadModeExitCode = 2;
constexpr wchar_t kWindowClass[] = L"QsXrEngineStandIn";
constexpr wchar_t kWindowTitle[] = L"xrEngine stand-in";

std::string game_mode() {
    char buffer[64];
    const DWORD n = GetEnvironmentVariableA("QS_GAME_MODE", buffer, sizeof buffer);
    if (n == 0) return "exit";
    if (n >= sizeof buffer) return "";  // too long to be any mode
    return std::string(buffer, n);
}

// Whole decimal digits only, at most nine of them (under 12 days); false otherwise.
bool parse_milliseconds(const std::string& text, DWORD& ms) {
    if (text.empty() || text.size() > 9) return false;
    ms = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        ms = ms * 10 + static_cast<DWORD>(c - '0');
    }
    return true;
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, &paint);
        RECT text_box;
        GetClientRect(window, &text_box);
        InflateRect(&text_box, -16, -16);
        const std::wstring text = L"Game stand-in, process " + std::to_wstring(GetCurrentProcessId()) +
                                  L".\nClose this window to end the game.";
        DrawTextW(dc, text.c_str(), -1, &text_box, DT_CENTER | DT_WORDBREAK);
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// The window, shown as `show` says; null when it cannot be made.
HWND make_window(HINSTANCE instance, int show) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = window_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kWindowClass;
    if (!RegisterClassExW(&wc)) return nullptr;
    const HWND window = CreateWindowExW(0, kWindowClass, kWindowTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                        CW_USEDEFAULT, 480, 240, nullptr, nullptr, instance, nullptr);
    if (!window) return nullptr;
    // Shown as the test asks whatever the starter asked for: the tests look for it on screen.
    ShowWindow(window, show);
    UpdateWindow(window);
    return window;
}

int run_window(HINSTANCE instance) {
    const HWND window = make_window(instance, SW_SHOWNORMAL);
    if (!window) return 1;
    // The kill-chord tests press keys with this window in front, as a player would.
    SetForegroundWindow(window);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

// "<code>:<ms>", the code decimal or 0x-prefixed hexadecimal; false otherwise.
bool parse_exit(const std::string& text, DWORD& code, DWORD& ms) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || !parse_milliseconds(text.substr(colon + 1), ms)) return false;
    const std::string number = text.substr(0, colon);
    const bool hex = number.rfind("0x", 0) == 0;
    const std::string digits = hex ? number.substr(2) : number;
    if (digits.empty() || digits.size() > (hex ? 8u : 9u)) return false;
    code = 0;
    for (const char c : digits) {
        const int v = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (v < 0) return false;
        code = code * (hex ? 16 : 10) + static_cast<DWORD>(v);
    }
    return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (!qs::test::record_start("xrEngine")) return qs::test::kLogFailedExitCode;
    const std::string mode = game_mode();
    if (mode == "exit") return 0;
    if (mode == "window") return run_window(instance);
    if (mode == "hung") {
        if (!make_window(instance, SW_SHOWMINIMIZED)) return 1;
        // What is queued now is answered; nothing after it ever is.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(INFINITE);
    }
    DWORD ms = 0;
    DWORD code = 0;
    if (mode.rfind("exit:", 0) == 0 && parse_exit(mode.substr(5), code, ms)) {
        Sleep(ms);
        ExitProcess(code);
    }
    if (mode.rfind("run:", 0) == 0 && parse_milliseconds(mode.substr(4), ms)) {
        Sleep(ms);
        return 0;
    }
    return kBadModeExitCode;
}
