#include "platform/win/text_win.h"

#include <array>

#include "text/dialog_text.h"
#include "text/message_inserts.h"
#include "text/wtf8_text.h"

namespace qs::win {

std::wstring widen(std::string_view utf8) {
    if (utf8.empty()) return {};
    if (utf8.find('\0') != std::string_view::npos) return widen(with_visible_nuls(utf8));
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

std::wstring widen_exact(std::string_view wtf8) { return utf16_from_wtf8<std::wstring>(wtf8); }

std::string narrow_exact(std::wstring_view utf16) { return wtf8_from_utf16(utf16); }

namespace {

constexpr DWORD kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr DWORD kRussian = MAKELANGID(LANG_RUSSIAN, SUBLANG_RUSSIAN_RUSSIA);

// The message's text with its inserts left as they are, in `language` when Windows has it
// in that language, else in the one Windows would choose; empty when it has none.
std::wstring raw_message(DWORD flags, const void* source, DWORD id, DWORD language) {
    for (const DWORD asked : {language, DWORD{0}}) {
        wchar_t* buffer = nullptr;
        const DWORD n = FormatMessageW(flags | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS, source,
                                       id, asked, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
        const DWORD error = n == 0 ? GetLastError() : 0;
        std::wstring text(buffer != nullptr ? buffer : L"", n);
        LocalFree(buffer);
        if (n != 0) {
            while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
                text.pop_back();
            }
            return text;
        }
        if (error != ERROR_RESOURCE_LANG_NOT_FOUND && error != ERROR_MUI_FILE_NOT_FOUND) break;
    }
    return {};
}

}  // namespace

DWORD message_language(std::uint32_t lang_id) { return (lang_id & 0xFFFFu) == 0x0419 ? kRussian : kEnglish; }

std::string system_text(DWORD error, std::uint32_t lang_id, std::string_view insert) {
    const std::wstring raw = raw_message(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, error, message_language(lang_id));
    if (raw.empty()) return {};
    const std::array<std::string_view, 1> inserts{insert};
    return fill_message_inserts(narrow(raw), inserts);
}

std::string system_message(DWORD error, std::uint32_t lang_id, std::string_view insert) {
    std::string text = system_text(error, lang_id, insert);
    return text.empty() ? "error " + std::to_string(error) : text;
}

std::string status_message(DWORD status, std::uint32_t lang_id) {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr) return {};
    return narrow(raw_message(FORMAT_MESSAGE_FROM_HMODULE, ntdll, status, message_language(lang_id)));
}

}  // namespace qs::win
