#pragma once
#include <windows.h>

namespace qs::win {

// Brings the process's front-most visible top-level window that takes input (a modal box
// rather than the window it disables) to the foreground, restored if minimised. False when
// the process shows no window. Windows lets a program started by the player do this. Never
// waits on the other process, so a hung one cannot hang the caller.
bool bring_window_of_process_to_front(DWORD process_id);

}  // namespace qs::win
