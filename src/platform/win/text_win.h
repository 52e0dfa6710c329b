#pragma once
// UTF-8 inside, UTF-16 at the Win32 boundary.
#include <cstdint>
#include <string>
#include <string_view>

#include <windows.h>

namespace qs::win {

// A NUL inside the text becomes U+2400: a window would end its text there.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// The same for text that is handed on rather than shown, such as a command line: a lone
// surrogate survives the round trip (WTF-8) where the pair above makes it U+FFFD.
std::wstring widen_exact(std::string_view wtf8);
std::string narrow_exact(std::wstring_view utf16);

// The language Windows' own texts are asked in: Russian when the launcher's texts are
// Russian (system language 0x0419), else English, so that a box speaks one language.
DWORD message_language(std::uint32_t lang_id);

// The system's text for an error code in that language (or the one Windows has), without
// the trailing line break, its inserts filled: %1 is `insert`, any other gets nothing.
// Empty when Windows has no text for the code.
std::string system_text(DWORD error, std::uint32_t lang_id, std::string_view insert);

// The same, "error N" when Windows has no text.
std::string system_message(DWORD error, std::uint32_t lang_id, std::string_view insert);

// ntdll's text for an NTSTATUS code in that language, inserts left as they are; empty
// when there is none.
std::string status_message(DWORD status, std::uint32_t lang_id);

}  // namespace qs::win
