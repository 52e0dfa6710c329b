#pragma once
// Texts the platform's message dialogs show, composed without the OS so they can be
// checked natively. UTF-8 in and out.
#include <string>
#include <string_view>

namespace qs {

// Every line break (CR LF, LF or a lone CR) written as CR LF, the form Windows controls draw.
inline std::string with_crlf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\r\n";
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Windows ends a window's text at its first NUL, so a NUL inside a value would cut off all
// that follows it: each one is shown as U+2400, the symbol for NUL.
inline std::string with_visible_nuls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\0') {
            out += "\xE2\x90\x80";
        } else {
            out += c;
        }
    }
    return out;
}

// The body of the uncaught-error report: the error's text as a sentence, an empty line,
// then what each of the two buttons does.
inline std::string uncaught_error_message(std::string_view error_text) {
    std::string out(error_text);
    if (out.empty() || out.back() != '.') out += '.';
    out += "\r\n\r\nPress OK to ignore and risk data corruption.\r\nPress Abort to kill the program.";
    return out;
}

}  // namespace qs
