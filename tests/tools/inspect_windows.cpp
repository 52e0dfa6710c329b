// inspect_windows [--all] [--pid N] [--text-timeout MS]
// Prints what is on screen, one JSON object per line (UTF-8, "\n"): every visible
// top-level window, or every one with --all, of all processes or of process N only.
//   {"hwnd":N, "pid":N, "class":"...", "title":"...", "rect":[l,t,r,b], "client":[w,h],
//    "style":"0x...", "exstyle":"0x...", "owner":N, "visible":B, "enabled":B,
//    "foreground":B, "children":[...]}
// Each child, hidden ones too, in EnumChildWindows order, has the same fields, "rect"
// relative to its parent's client area, plus "parent", "id" (GetDlgCtrlID), "focused"
// (the keyboard focus of its thread) and, for buttons, "checked" (BM_GETCHECK).
// Texts come from WM_GETTEXT, so another process's edit controls give their full text.
// Handles are decimal; 0 means none. Exit status 1 on bad arguments. A window that does not
// answer within MS milliseconds (default 20000) shows an empty text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "json_text.h"

namespace {

using qs::test::json_quote;

// Long enough for a GUI thread on a loaded machine: an edit control wrapping 2,000 lines took
// over 2 s there. A test that looks at a window it hung on purpose asks for less: Wine's
// SMTO_ABORTIFHUNG waits the whole time on a thread that stopped answering only lately.
UINT text_timeout_ms = 20000;

struct Options {
    bool all = false;
    bool by_pid = false;
    DWORD pid = 0;
};

std::string handle_text(HWND window) { return std::to_string(reinterpret_cast<std::uintptr_t>(window)); }

std::string hex(DWORD value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08lX", value);
    return buffer;
}

std::string rect_text(const RECT& r) {
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "]";
}

const char* boolean(bool value) { return value ? "true" : "false"; }

// The whole text, asked of the window's own thread; empty if it does not answer in time.
std::wstring window_text(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, text_timeout_ms, &length)) return {};
    std::vector<wchar_t> buffer(length + 1);
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                             SMTO_ABORTIFHUNG, text_timeout_ms, &copied)) {
        return {};
    }
    return std::wstring(buffer.data(), copied < buffer.size() ? copied : buffer.size() - 1);
}

std::wstring class_name(HWND window) {
    wchar_t buffer[256];
    const int n = GetClassNameW(window, buffer, 256);
    return std::wstring(buffer, n > 0 ? n : 0);
}

// The fields every window has; "rect" is in the coordinates of `origin`'s client area
// (the screen when origin is null).
std::string common_fields(HWND window, HWND origin) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    RECT rect{}, client{};
    GetWindowRect(window, &rect);
    if (origin) MapWindowPoints(HWND_DESKTOP, origin, reinterpret_cast<POINT*>(&rect), 2);
    GetClientRect(window, &client);
    return "\"hwnd\":" + handle_text(window) + ",\"pid\":" + std::to_string(pid) +
           ",\"class\":" + json_quote(class_name(window)) + ",\"title\":" + json_quote(window_text(window)) +
           ",\"rect\":" + rect_text(rect) + ",\"client\":[" + std::to_string(client.right - client.left) + "," +
           std::to_string(client.bottom - client.top) + "]" +
           ",\"style\":\"" + hex(static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE))) + "\"" +
           ",\"exstyle\":\"" + hex(static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE))) + "\"" +
           ",\"owner\":" + handle_text(GetWindow(window, GW_OWNER)) +
           ",\"visible\":" + boolean(IsWindowVisible(window)) + ",\"enabled\":" + boolean(IsWindowEnabled(window));
}

HWND focus_of_thread(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

struct ChildWalk {
    std::string json;
    HWND focus = nullptr;
};

BOOL CALLBACK add_child(HWND child, LPARAM context) {
    auto& walk = *reinterpret_cast<ChildWalk*>(context);
    const HWND parent = GetParent(child);
    std::string fields = "{" + common_fields(child, parent) + ",\"parent\":" + handle_text(parent) +
                         ",\"id\":" + std::to_string(GetDlgCtrlID(child)) +
                         ",\"focused\":" + boolean(child == walk.focus);
    if (CompareStringOrdinal(class_name(child).c_str(), -1, L"Button", -1, TRUE) == CSTR_EQUAL) {
        DWORD_PTR state = 0;
        SendMessageTimeoutW(child, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, text_timeout_ms, &state);
        fields += ",\"checked\":" + std::to_string(state);
    }
    if (!walk.json.empty()) walk.json += ",";
    walk.json += fields + "}";
    return TRUE;
}

struct TopWalk {
    Options options;
    HWND foreground = nullptr;
};

BOOL CALLBACK print_top_level(HWND window, LPARAM context) {
    const auto& walk = *reinterpret_cast<const TopWalk*>(context);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (walk.options.by_pid && pid != walk.options.pid) return TRUE;
    if (!walk.options.all && !IsWindowVisible(window)) return TRUE;
    ChildWalk children;
    children.focus = focus_of_thread(window);
    EnumChildWindows(window, add_child, reinterpret_cast<LPARAM>(&children));
    const std::string line = "{" + common_fields(window, nullptr) +
                             ",\"foreground\":" + boolean(window == walk.foreground) +
                             ",\"children\":[" + children.json + "]}\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    return TRUE;
}

bool parse_options(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--all") == 0) {
            options.all = true;
        } else if (std::strcmp(argv[i], "--text-timeout") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long ms = std::strtoul(argv[++i], &end, 10);
            if (*argv[i] < '0' || *argv[i] > '9' || *end != '\0' || ms > 600000) return false;
            text_timeout_ms = static_cast<UINT>(ms);
        } else if (std::strcmp(argv[i], "--pid") == 0 && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long pid = std::strtoul(argv[++i], &end, 10);
            if (*argv[i] < '0' || *argv[i] > '9' || *end != '\0' || pid > 0xFFFFFFFFul) return false;
            options.by_pid = true;
            options.pid = static_cast<DWORD>(pid);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    TopWalk walk;
    if (!parse_options(argc, argv, walk.options)) {
        std::fprintf(stderr, "usage: inspect_windows [--all] [--pid N] [--text-timeout MS]\n");
        return 1;
    }
    // "\n" line ends whatever the C runtime would make of them.
    _setmode(_fileno(stdout), _O_BINARY);
    walk.foreground = GetForegroundWindow();
    EnumWindows(print_top_level, reinterpret_cast<LPARAM>(&walk));
    std::fflush(stdout);
    return 0;
}
