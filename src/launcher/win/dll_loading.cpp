#include "launcher/win/dll_loading.h"

#include "launcher/win/launcher_os_win.h"

#include <windows.h>

#include <delayimp.h>

namespace qs::win {

void load_libraries_from_system32_only() {
    // Windows 7 has it only with KB2533623, so it is looked up rather than imported.
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const auto set_default_directories = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (set_default_directories != nullptr && set_default_directories(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
    // Without it, at least the current folder leaves the search.
    SetDllDirectoryW(L"");
}

}  // namespace qs::win

namespace {

// A delay-loaded library (the window system) that cannot be loaded, or lacks a function,
// would otherwise raise 0xC06D007E or 0xC06D007F, which nothing catches: the launcher
// would die through Windows Error Reporting, its game already started. It ends instead,
// with the Windows error code of the failure (126 for a library not found, 127 for a function
// it lacks, 1114 for one whose initialisation failed, as user32's does without a desktop),
// and nothing else runs: what would come next needs the window system. A game already
// started is waited for first, as the launcher would have watched it.
FARPROC WINAPI delay_load_failed(unsigned notification, PDelayLoadInfo info) {
    if (notification == dliFailLoadLib || notification == dliFailGetProc) {
        const DWORD error = info != nullptr && info->dwLastError != 0 ? info->dwLastError : ERROR_DLL_INIT_FAILED;
        if (const HANDLE game = static_cast<HANDLE>(qs::win::watched_game())) WaitForSingleObject(game, INFINITE);
        ExitProcess(error);
    }
    return nullptr;
}

}  // namespace

// The delay-load helper calls this on a failure. Defined here, in an object of the
// executable itself, it takes the place of the runtime library's empty one.
extern "C" {
#ifdef _MSC_VER
const PfnDliHook __pfnDliFailureHook2 = delay_load_failed;  // MSVC's header declares it const
#else
PfnDliHook __pfnDliFailureHook2 = delay_load_failed;
#endif
}
