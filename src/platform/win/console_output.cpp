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

DWORD last_error_or(DWORD fallback) { return GetLastError() != 0 ? GetLastError() : fallback; }

// Up to `piece` bytes from `at`, ended after a line break where one is near, and never
// inside a UTF-8 sequence (nor between the CR and LF of a pair).
std::size_t piece_end(std::string_view text, std::size_t at, std::size_t piece) {
    if (text.size() - at <= piece) return text.size();
    std::size_t end = at + piece;
    const std::size_t line = text.rfind('\n', end - 1);
    if (line != std::string_view::npos && line >= at + piece / 2) return line + 1;
    while (end > at + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    if (text[end - 1] == '\r') --end;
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
        if (console) {
            const std::wstring wide = widen(crlf);
            for (std::size_t done = 0; done < wide.size();) {
                DWORD written = 0;
                if (!WriteConsoleW(out, wide.data() + done, static_cast<DWORD>(wide.size() - done), &written, nullptr) ||
                    written == 0) {
                    return last_error_or(ERROR_WRITE_FAULT);
                }
                done += written;
            }
            continue;
        }
        for (std::size_t done = 0; done < crlf.size();) {
            DWORD written = 0;
            if (!WriteFile(out, crlf.data() + done, static_cast<DWORD>(crlf.size() - done), &written, nullptr) ||
                written == 0) {
                return last_error_or(ERROR_WRITE_FAULT);
            }
            done += written;
        }
    }
    return 0;
}

}  // namespace qs::win
