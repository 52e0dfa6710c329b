#pragma once
#include <string_view>

#include <windows.h>

namespace qs::win {

// Writes `text` (UTF-8, lines ended by LF) to `out` with CR LF line ends: as UTF-16 to a
// console, which then shows every script whatever its code page, else as UTF-8 to a file or
// a pipe. A piece at a time, so that a long text is never held twice, and a console gets no
// write of more than 8 KiB, which older consoles refuse; a partial write is carried on.
// 0 when all of it was written, else the write's Windows error code.
DWORD write_text(HANDLE out, std::string_view text);

}  // namespace qs::win
