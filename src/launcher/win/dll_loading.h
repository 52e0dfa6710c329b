#pragma once

namespace qs::win {

// From here on, every library the process loads, and every library those pull in, comes
// from system32 (or the manifest's side-by-side assemblies), never from the game folder,
// which the mod's updater writes and where mod packs put proxy DLLs. The entry point's
// first call: the executable's static imports (KERNEL32, msvcrt) are known DLLs, so this
// covers every later load, the delay-loaded window system's included. Where Windows 7
// lacks SetDefaultDllDirectories (no KB2533623), the fallback only takes the current folder
// out of the search; the executable's own folder stays in it.
void load_libraries_from_system32_only();

}  // namespace qs::win
