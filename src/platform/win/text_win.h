#pragma once
// UTF-8 inside, UTF-16 at the Win32 boundary.
#include <string>
#include <string_view>

#include <windows.h>

namespace qs::win {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// The system's text for an error code, without the trailing line break.
std::string system_message(DWORD error);

}  // namespace qs::win
