#include "platform/win/bring_to_front.h"

namespace qs::win {
namespace {

struct Search {
    DWORD process_id;
    HWND enabled = nullptr;  // the first visible one that takes input, in Z order
    HWND visible = nullptr;  // the first visible one, should all be disabled
};

BOOL CALLBACK look_at(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<Search*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.process_id || !IsWindowVisible(window)) return TRUE;
    if (search.visible == nullptr) search.visible = window;
    if (!IsWindowEnabled(window)) return TRUE;
    search.enabled = window;
    return FALSE;
}

}  // namespace

bool bring_window_of_process_to_front(DWORD process_id) {
    Search search{process_id};
    EnumWindows(look_at, reinterpret_cast<LPARAM>(&search));
    const HWND window = search.enabled != nullptr ? search.enabled : search.visible;
    if (window == nullptr) return false;
    // The window is another program's, which may be hung (the very game the player came back
    // to kill): ShowWindow would send it a message and wait for the answer, ShowWindowAsync
    // posts it. The other calls here only read the window system's records, and
    // SetForegroundWindow does not wait for the window's thread either.
    if (IsIconic(window)) ShowWindowAsync(window, SW_RESTORE);
    SetForegroundWindow(window);
    return true;
}

}  // namespace qs::win
