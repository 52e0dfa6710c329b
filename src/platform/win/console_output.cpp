#include "platform/win/console_output.h"

#include <algorithm>
#include <string>

#include "platform/win/text_win.h"
#include "text/dialog_text.h"

namespace qs::win {
namespace {

// Bytes of text converted at a time: for a console, few enough that their UTF-16, with a CR
// added to each line, stays within 8 KiB.
constexpr std::size_t kConsolePiece = 2048;
constexpr std::size_t kFilePiece = 65536;

// Writes `count` units through `write(from, &written)`, carrying on after a partial write.
// 0, or the Windows error code of the write that failed.
template <typename Write>
DWORD write_all(std::size_t count, Write write) {
    for (std::size_t done = 0; done < count;) {
        DWORD written = 0;
        if (!write(done, &written) || written == 0) return GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT;
        done += written;
    }
    return 0;
}

// Up to `piece` bytes from `at`, ended after a line break where one is near, and never
// inside a UTF-8 sequence (nor between the CR and LF of a pair).
std::size_t piece_end(std::string_view text, std::size_t at, std::size_t piece) {
    if (text.size() - at <= piece) return text.size();
    std::size_t end = at + piece;
    const std::size_t line = text.rfind('\n', end - 1);
    if (line != std::string_view::npos && line >= at + piece / 2) return line + 1;
    while (end > at + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    if (end - 1 > at && text[end - 1] == '\r') --end;
    return end;
}

}  // namespace

DWORD write_text(HANDLE out, std::string_view text) {
    DWORD mode = 0;
    const bool console = GetConsoleMode(out, &mode) != 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = piece_end(text, at, console ? kConsolePiece : kFilePiece);
        const std::string crlf = with_crlf(text.substr(at, end - at));
        at = end;
        DWORD error = 0;
        if (console) {
            const std::wstring wide = widen(crlf);
            error = write_all(wide.size(), [&](std::size_t from, DWORD* written) {
                return WriteConsoleW(out, wide.data() + from, static_cast<DWORD>(wide.size() - from), written, nullptr);
            });
        } else {
            error = write_all(crlf.size(), [&](std::size_t from, DWORD* written) {
                return WriteFile(out, crlf.data() + from, static_cast<DWORD>(crlf.size() - from), written, nullptr);
            });
        }
        if (error != 0) return error;
    }
    return 0;
}

}  // namespace qs::win
